// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/task_team.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <utility>

TaskTeam::Offer::Offer(int count, std::function<void(int)> job)
    : count_(std::max(count, 0)),
      helperLimit_(static_cast<int>(count_ * kHelperShare)),
      job_(std::move(job)),
      back_(count_ - 1),
      claimed_(std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(count_))),
      done_(std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(count_))) {}

bool TaskTeam::Offer::Run(int i) {
  // Where the caller's jobs meet the helpers', both may reach for the same one: the first
  // to claim it does it.
  if (claimed_[i].exchange(true, std::memory_order_acq_rel)) return false;
  job_(i);
  done_[i].store(true, std::memory_order_seq_cst);
  // A caller asleep for a result is woken; none asleep, no lock is taken.
  if (waiting_.load(std::memory_order_seq_cst) > 0) {
    { std::lock_guard<std::mutex> lock(mutex_); }
    finished_.notify_all();
  }
  return true;
}

bool TaskTeam::Offer::TakeOne() {
  const int i = front_.fetch_add(1, std::memory_order_relaxed);
  if (i >= count_) return false;
  if (Run(i)) return true;
  front_.store(count_, std::memory_order_relaxed);  // the helpers hold every job from here on
  return false;
}

bool TaskTeam::Offer::TakeOneAsHelper() {
  if (helperJobs_.fetch_add(1, std::memory_order_relaxed) >= helperLimit_) return false;
  const int i = back_.fetch_sub(1, std::memory_order_relaxed);
  if (i < 0) return false;
  if (Run(i)) return true;
  back_.store(-1, std::memory_order_relaxed);  // the caller holds every job from here back
  return false;
}

bool TaskTeam::Offer::DoneSoon(int i, double seconds) {
  if (Done(i)) return true;
  waiting_.fetch_add(1, std::memory_order_seq_cst);
  bool done;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    done = finished_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return Done(i); });
  }
  waiting_.fetch_sub(1, std::memory_order_seq_cst);
  return done;
}

bool TaskTeam::Offer::TakeUpTo(int i) {
  if (front_.load(std::memory_order_relaxed) > i) return false;
  return TakeOne();
}

TaskTeam::TaskTeam(int helpers) {
  if (helpers < 0) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    helpers = std::clamp(cores - 1, 0, kMostHelpers);
  }
  for (int i = 0; i < helpers; ++i) helpers_.emplace_back([this] { HelperLoop(); });
}

TaskTeam::~TaskTeam() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    generation_.fetch_add(1);
  }
  wake_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

void TaskTeam::Post(const std::shared_ptr<Offer>& offer) {
  if (helpers_.empty()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    offer_ = offer;
    generation_.fetch_add(1);
  }
  wake_.notify_all();
}

void TaskTeam::Withdraw(const std::shared_ptr<Offer>& offer) {
  offer->Withdraw();
  if (helpers_.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (offer_ == offer) offer_.reset();
}

void TaskTeam::HelperLoop() {
  int seen = 0;
  for (;;) {
    std::shared_ptr<Offer> offer;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return generation_.load(std::memory_order_relaxed) != seen; });
      seen = generation_.load(std::memory_order_relaxed);
      if (stopping_) return;
      offer = offer_;
    }
    // Until the jobs run out, a newer offer comes, or the team ends.
    while (offer && offer->TakeOneAsHelper())
      if (stopping_.load(std::memory_order_relaxed) || generation_.load(std::memory_order_relaxed) != seen) break;
  }
}
