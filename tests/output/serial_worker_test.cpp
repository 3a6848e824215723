// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/scene/serial_worker.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

TEST(SerialWorker, JobsRunInTheirOrderOffTheCallersThread) {
  SerialWorker worker;
  std::string order;  // the worker's own until it has drained
  std::thread::id ranOn;
  for (char c = 'a'; c <= 'z'; ++c)
    worker.Post([&, c] {
      order += c;
      ranOn = std::this_thread::get_id();
    });
  // order and ranOn have no lock of their own. They can be read here because Drain returns only
  // after the 26 posted jobs have run.
  worker.Drain();
  EXPECT_EQ(order, "abcdefghijklmnopqrstuvwxyz");
  EXPECT_NE(ranOn, std::this_thread::get_id());
  worker.Post([&] { order += '!'; });
  worker.Drain();
  EXPECT_EQ(order, "abcdefghijklmnopqrstuvwxyz!");
}

TEST(SerialWorker, CancelDropsTheJobsNotStartedAndWaitsForTheOneUnderWay) {
  std::promise<void> started, release;
  std::shared_future<void> released = release.get_future().share();
  bool first = false, second = false;
  {
    SerialWorker worker;
    worker.Post([&] {
      started.set_value();
      released.wait();
      first = true;
    });
    worker.Post([&] { second = true; });
    // Without this wait Cancel could come before the first job starts and drop it too, leaving
    // first false.
    started.get_future().wait();
    // Another thread sets release because this one is about to block in Cancel, and the first job
    // cannot end until then.
    std::thread letGo([&] { release.set_value(); });
    worker.Cancel();  // returns once the first job is done
    EXPECT_TRUE(first);
    letGo.join();
  }
  EXPECT_FALSE(second);
}
