// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A few helper threads that work ahead of the caller on the computations of a picture:
// the points and shades of thousands of faces are independent of one another, while the
// canvas is filled by the caller alone, in drawing order. The caller never waits long for
// a helper: a result not ready when it is needed is worked out by the caller itself, so a
// busy machine makes a picture no slower than without helpers. A helper with nothing to do
// sleeps; none spins or yields in a loop, so idle helpers cost no processor time.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TaskTeam {
 public:
  // helpers < 0: as many as the machine offers beside the caller, at most kMostHelpers;
  // 0: none, the caller does every job itself.
  explicit TaskTeam(int helpers = -1);
  ~TaskTeam();
  TaskTeam(const TaskTeam&) = delete;
  TaskTeam& operator=(const TaskTeam&) = delete;

  static constexpr int kMostHelpers = 3;
  // The helpers together take at most this share of an offer's jobs, so that the process
  // spends little more processor time than the picture takes (at most a fifth more, when
  // the jobs are the computations of a picture the caller also paints): the caller does
  // the rest.
  static constexpr double kHelperShare = 0.125;

  // Jobs 0 .. Count − 1: the caller takes them from the first on, the helpers from the last
  // back, so a helper's jobs are those the caller needs last and by then are long done; a
  // helper held up by a busy machine keeps the caller waiting only if the two have met.
  // The job owns (through what it holds) everything it reads and writes, since a helper may
  // still be at it when the caller has moved on.
  class Offer {
   public:
    Offer(int count, std::function<void(int)> job);
    // Done and its results may be read.
    bool Done(int i) const { return done_[i].load(std::memory_order_acquire); }
    // The caller takes the next job no one has taken, if it comes no later than i, and
    // does it; true when one was done.
    bool TakeUpTo(int i);
    // No job is taken any more.
    void Withdraw() {
      front_.store(count_, std::memory_order_relaxed);
      back_.store(-1, std::memory_order_relaxed);
    }
    // Done(i) after waiting at most about as long as a job takes: a helper that has just
    // taken job i is let finish it rather than doing it twice; one held up longer (a busy
    // machine) is not waited for. The wait sleeps until the helper tells it is done.
    bool DoneSoon(int i, double seconds);

   private:
    friend class TaskTeam;
    bool Run(int i);  // job i, if no one has claimed it
    bool TakeOne();
    bool TakeOneAsHelper();
    int count_;
    int helperLimit_;
    std::atomic<int> helperJobs_{0};
    std::function<void(int)> job_;
    std::atomic<int> front_{0};  // the caller's next job
    std::atomic<int> back_;      // the helpers' next job
    std::unique_ptr<std::atomic<bool>[]> claimed_;
    std::unique_ptr<std::atomic<bool>[]> done_;
    std::atomic<int> waiting_{0};  // callers asleep in DoneSoon
    std::mutex mutex_;
    std::condition_variable finished_;
  };

  // The helpers start on the offer's jobs; the offer is kept alive while one works on it.
  void Post(const std::shared_ptr<Offer>& offer);
  // The offer is withdrawn and let go: once the helpers at its jobs are done, nothing of
  // the team holds it.
  void Withdraw(const std::shared_ptr<Offer>& offer);
  int Helpers() const { return static_cast<int>(helpers_.size()); }

 private:
  void HelperLoop();

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::shared_ptr<Offer> offer_;  // under mutex_
  // Moves on at every offer and at the end (under mutex_); the helpers sleep until it does.
  std::atomic<int> generation_{0};
  std::atomic<bool> stopping_{false};
};
