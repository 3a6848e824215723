#include "render/task_team.h"

#include <algorithm>
#include <cstddef>
#include <utility>

TaskTeam::Offer::Offer(int count, std::function<void(int)> job)
    : count_(std::max(count, 0)), job_(std::move(job)), done_(std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(count_))) {}

bool TaskTeam::Offer::TakeOne() {
  const int i = next_.fetch_add(1, std::memory_order_relaxed);
  if (i >= count_) return false;
  job_(i);
  done_[i].store(true, std::memory_order_release);
  return true;
}

bool TaskTeam::Offer::TakeUpTo(int i) {
  if (next_.load(std::memory_order_relaxed) > i) return false;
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
  }
  wake_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

void TaskTeam::Post(const std::shared_ptr<Offer>& offer) {
  if (helpers_.empty()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    offer_ = offer;
    ++generation_;
  }
  wake_.notify_all();
}

void TaskTeam::Withdraw(const std::shared_ptr<Offer>& offer) {
  offer->Withdraw();
  std::lock_guard<std::mutex> lock(mutex_);
  if (offer_ == offer) offer_.reset();
}

void TaskTeam::HelperLoop() {
  long seen = 0;
  for (;;) {
    std::shared_ptr<Offer> offer;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      offer = offer_;
    }
    while (offer && offer->TakeOne()) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_ || generation_ != seen) break;  // a newer offer, or the end
    }
  }
}
