// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One thread of work for a file written while its text is still being made: the jobs
// handed to it run one after the other, in the order they were handed over, while the
// caller goes on. The thread starts with the first job; where no thread (or no room for
// a job) can be had, the job runs at once on the caller's thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class SerialWorker {
 public:
  SerialWorker() = default;
  // Forgets the jobs not yet started and waits for the one under way.
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  // The job must not let an exception out.
  void Post(std::function<void()> job) noexcept;
  // Waits until every job handed over has run.
  void Drain() noexcept;
  // Forgets the jobs not yet started and waits for the one under way.
  void Cancel() noexcept;

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable work_;  // for the thread: a job, or the end
  std::condition_variable done_;  // for the callers waiting: a job done
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;  // the thread runs a job taken from jobs_
  bool idle_ = false;  // the thread waits for a job
  bool stop_ = false;
  std::thread thread_;
};
