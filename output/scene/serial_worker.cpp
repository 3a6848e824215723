// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/scene/serial_worker.h"

#include <utility>

SerialWorker::~SerialWorker() {
  Cancel();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SerialWorker::Post(std::function<void()> job) noexcept {
  try {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread(&SerialWorker::Run, this);
    jobs_.push_back(std::move(job));
    // A thread at work takes the next job without being told.
    const bool wake = idle_;
    lock.unlock();
    if (wake) work_.notify_one();
    return;
  } catch (...) {
    // no thread or no room: the job runs here, after those already handed over
  }
  Drain();
  if (job) job();
}

void SerialWorker::Drain() noexcept {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return jobs_.empty() && !busy_; });
}

void SerialWorker::Cancel() noexcept {
  std::unique_lock<std::mutex> lock(mutex_);
  std::deque<std::function<void()>> dropped = std::exchange(jobs_, {});
  done_.wait(lock, [&] { return !busy_; });
  lock.unlock();
  dropped.clear();  // what the jobs held goes here, outside the lock
}

void SerialWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    idle_ = true;
    work_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
    idle_ = false;
    if (jobs_.empty()) return;  // stopped
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    job();
    job = nullptr;  // what it held goes before the caller is told
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) done_.notify_all();
  }
}
