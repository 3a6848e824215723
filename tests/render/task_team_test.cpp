// SPDX-License-Identifier: GPL-3.0-or-later
// The helper threads of the pictures: every job done exactly once whoever takes it, the
// caller never left waiting on a job a helper holds, and a team that ends while an offer
// stands.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "render/task_team.h"

namespace {

// The caller goes through the jobs in order as a picture does: it takes what no one has
// taken, else gives the helper a moment, else does the job itself into its own place.
TEST(TaskTeam, EveryJobDoneOnceByAHelperOrTheCaller) {
  for (int helpers : {0, 1, 3}) {
    SCOPED_TRACE(helpers);
    TaskTeam team(helpers);
    for (int round = 0; round < 20; ++round) {
      constexpr int kJobs = 64;
      auto done = std::make_shared<std::vector<std::atomic<int>>>(kJobs);
      auto offer = std::make_shared<TaskTeam::Offer>(kJobs, [done](int i) {
        (*done)[i].fetch_add(1);
        std::this_thread::sleep_for(std::chrono::microseconds(i % 7 == 0 ? 300 : 5));
      });
      team.Post(offer);
      int own = 0;
      for (int i = 0; i < kJobs; ++i) {
        while (!offer->Done(i) && offer->TakeUpTo(i)) {
        }
        if (!offer->DoneSoon(i, 20e-6)) ++own;  // worked out by the caller itself
      }
      team.Withdraw(offer);
      // Whatever a helper still holds, it ends; no job runs twice.
      while (offer.use_count() > 1) std::this_thread::yield();
      for (int i = 0; i < kJobs; ++i) EXPECT_EQ((*done)[i].load(), 1) << "job " << i;
      if (helpers == 0) {
        EXPECT_EQ(own, 0) << "alone, the caller takes every job itself";
      }
    }
  }
}

// Helpers take the jobs from the last back, at most their share: while the caller is
// away, the helper does the last eighth, so the caller finds its first jobs free and reaches
// the helper's only at the end.
TEST(TaskTeam, HelpersTakeTheLastJobs) {
  constexpr int kJobs = 64;
  const int share = static_cast<int>(kJobs * TaskTeam::kHelperShare);
  ASSERT_GT(share, 0);
  TaskTeam team(1);
  const std::thread::id caller = std::this_thread::get_id();
  auto byHelper = std::make_shared<std::vector<std::atomic<bool>>>(kJobs);
  auto offer = std::make_shared<TaskTeam::Offer>(
      kJobs, [byHelper, caller](int i) { (*byHelper)[i] = std::this_thread::get_id() != caller; });
  team.Post(offer);
  // The helper takes its share, one job after another, while the caller waits.
  for (int i = kJobs - share; i < kJobs; ++i) ASSERT_TRUE(offer->DoneSoon(i, 5.0)) << "job " << i;
  for (int i = 0; i < kJobs; ++i) {
    while (!offer->Done(i) && offer->TakeUpTo(i)) {
    }
    ASSERT_TRUE(offer->DoneSoon(i, 5.0)) << "job " << i;
  }
  team.Withdraw(offer);
  for (int i = 0; i < kJobs; ++i) EXPECT_EQ((*byHelper)[i].load(), i >= kJobs - share) << "job " << i;
}

// Ending the team with an offer standing and a helper at a long job: the end waits for
// that job only, and no job of the offer is started after.
TEST(TaskTeam, EndsWhileAnOfferStands) {
  std::atomic<int> started{0};
  auto offer = std::make_shared<TaskTeam::Offer>(1000, [&started](int) {
    started.fetch_add(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  {
    TaskTeam team(2);
    team.Post(offer);
    while (started.load() == 0) std::this_thread::yield();
  }
  const int atEnd = started.load();
  EXPECT_LT(atEnd, 1000);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(started.load(), atEnd);
}

// A team that ends just after an offer, while its helpers are waking for it: every helper
// sees the end, whichever comes first to it, the offer or the end (one that missed it would
// sleep for ever and the end would never come). Once the team has ended, nothing of it holds
// the offer any more and no job of it ran twice; the caller then does what the helpers
// left, so that each of the two jobs is done exactly once.
TEST(TaskTeam, EndsJustAfterAnOffer) {
  for (int round = 0; round < 3000; ++round) {
    SCOPED_TRACE(round);
    auto runs = std::make_shared<std::array<std::atomic<int>, 2>>();
    auto offer = std::make_shared<TaskTeam::Offer>(2, [runs](int i) { (*runs)[i].fetch_add(1); });
    {
      TaskTeam team(3);
      team.Post(offer);
    }
    ASSERT_EQ(offer.use_count(), 1) << "a helper still holds the offer after the end";
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ((*runs)[i].load(), offer->Done(i) ? 1 : 0) << "job " << i;
      while (!offer->Done(i) && offer->TakeUpTo(i)) {
      }
      ASSERT_TRUE(offer->Done(i)) << "job " << i;
    }
    EXPECT_EQ((*runs)[0].load(), 1);
    EXPECT_EQ((*runs)[1].load(), 1);
  }
}

}  // namespace
