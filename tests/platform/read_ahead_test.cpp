// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/read_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A task slow enough that a Wait() that did not wait would find it unfinished.
void SlowTask(std::atomic<int>& steps) {
  for (int i = 0; i < 5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    steps.fetch_add(1);
  }
}

TEST(ReadAhead, WaitReturnsOnlyOnceTheTaskHasEnded) {
  std::atomic<int> steps{0};
  ReadAhead task([&steps] { SlowTask(steps); });
  task.Wait();
  EXPECT_EQ(steps.load(), 5);
  task.Wait();  // a second wait has nothing left to wait for
  EXPECT_EQ(steps.load(), 5);
}

TEST(ReadAhead, ItsEndWaitsForTheTaskThatWasNotWaitedFor) {
  std::atomic<int> steps{0};
  { ReadAhead task([&steps] { SlowTask(steps); }); }
  EXPECT_EQ(steps.load(), 5);
}

TEST(ReadAhead, TheTaskRunsOnAThreadOfItsOwn) {
  std::thread::id ran;
  ReadAhead task([&ran] { ran = std::this_thread::get_id(); });
  task.Wait();
  EXPECT_NE(ran, std::thread::id());
  EXPECT_NE(ran, std::this_thread::get_id());
}

}  // namespace
