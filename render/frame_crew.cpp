// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/frame_crew.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <utility>

#include "core/thread_budget.h"

namespace {
// Shares out frames in increasing order through two counters: helpers take next_ as long as it is
// below offered_, both changed under mutex_. The caller fills a slot, calls Offer, may call Claim,
// and then calls Await frame by frame, which runs the work itself or sleeps until a helper has
// stored the result state. The helper count chosen here holds for the whole program, and a
// negative value means none is chosen.
std::atomic<int> chosenHelpers{-1};
}  // namespace

int FrameCrew::Helpers(bool gif) {
  const int chosen = chosenHelpers.load(std::memory_order_relaxed);
  return chosen >= 0 ? chosen : FrameHelperThreads(MachineCores(), gif);
}

void FrameCrew::ChooseHelpers(int helpers) { chosenHelpers.store(helpers, std::memory_order_relaxed); }

FrameCrew::FrameCrew(int helpers, int count, std::function<void(int)> work)
    : work_(std::move(work)), state_(static_cast<std::size_t>(std::max(count, 0)), 0) {
  try {
    for (int i = 0; i < helpers; ++i) helpers_.emplace_back([this] { HelperLoop(); });
  } catch (...) {
    // No thread to be had: the caller works out the frames the helpers started cannot.
  }
}

FrameCrew::~FrameCrew() {
  {
    // Set under the lock, or a helper about to sleep could miss the wake-up and join would hang.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

void FrameCrew::Offer(int i) {
  if (i != offered_ || i >= static_cast<int>(state_.size())) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++offered_;
  }
  if (!helpers_.empty()) wake_.notify_one();
}

void FrameCrew::Claim(int i) {
  if (i < 0 || i >= static_cast<int>(state_.size())) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (next_ > i) return;
  next_ = i + 1;
  state_[static_cast<std::size_t>(i)] = 3;
}

bool FrameCrew::Await(int i) {
  if (i < 0 || i >= static_cast<int>(state_.size())) return false;
  std::unique_lock<std::mutex> lock(mutex_);
  char& state = state_[static_cast<std::size_t>(i)];
  // After Claim, next_ is already past i, so state 3 is what shows that no helper has the frame.
  if (next_ <= i || state == 3) {
    // No helper has come to it: the caller works it out.
    next_ = std::max(next_, i + 1);
    // Unlocked during the work so that helpers can go on taking later frames.
    lock.unlock();
    work_(i);
    lock.lock();
    state = 1;
    return true;
  }
  finished_.wait(lock, [&] { return state != 0; });
  return state == 1;
}

void FrameCrew::HelperLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || next_ < offered_; });
    if (stopping_) return;
    const int i = next_++;
    lock.unlock();
    char done = 1;
    try {
      work_(i);
    } catch (const std::exception&) {
      // Await turns this into false; an exception leaving the thread would end the program.
      done = 2;
    }
    lock.lock();
    state_[static_cast<std::size_t>(i)] = done;
    finished_.notify_all();
  }
}
