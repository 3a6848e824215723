#include "render/task_team.h"

#include <algorithm>
#include <chrono>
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

bool TaskTeam::Offer::DoneSoon(int i, double seconds) const {
  if (Done(i)) return true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!Done(i)) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::yield();
  }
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
  stopping_ = true;
  generation_.fetch_add(1);
  generation_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

void TaskTeam::Post(const std::shared_ptr<Offer>& offer) {
  if (helpers_.empty()) return;
  std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) return;
  offer_ = offer;
  generation_.fetch_add(1);
  lock.unlock();
  generation_.notify_all();
}

void TaskTeam::Withdraw(const std::shared_ptr<Offer>& offer) {
  offer->Withdraw();
  // Let go now if that costs no wait; else the next offer replaces it.
  std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
  if (lock.owns_lock() && offer_ == offer) offer_.reset();
}

// A picture posts its offers a fraction of a millisecond apart: a helper that ran out of
// jobs looks for the next offer this long before it sleeps, so that the caller's post
// finds it awake instead of paying for a wake-up and waiting for it to come.
constexpr double kAwakeSeconds = 2e-3;

void TaskTeam::HelperLoop() {
  int seen = 0;
  for (;;) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kAwakeSeconds);
    while (generation_.load(std::memory_order_acquire) == seen && std::chrono::steady_clock::now() < until)
      std::this_thread::yield();
    generation_.wait(seen);
    std::shared_ptr<Offer> offer;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      seen = generation_.load();
      offer = offer_;
    }
    // Looked at after the generation is taken: the end moves the generation on after it
    // is set, so a helper whose generation holds the end sees it here, and one whose
    // generation does not is woken again by it.
    if (stopping_) return;
    // Until the jobs run out, a newer offer comes, or the team ends.
    while (offer && offer->TakeOne())
      if (stopping_.load(std::memory_order_relaxed) || generation_.load(std::memory_order_relaxed) != seen) break;
  }
}
