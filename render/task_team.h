#pragma once
// A few helper threads that work ahead of the caller on the computations of a picture:
// the points and shades of thousands of faces are independent of one another, while the
// canvas is filled by the caller alone, in drawing order. The caller never waits for a
// helper: a result not ready when it is needed is worked out by the caller itself, so a
// busy machine makes a picture no slower than without helpers.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TaskTeam {
 public:
  // helpers < 0: as many as the machine offers beside the caller, at most kMostHelpers.
  explicit TaskTeam(int helpers = -1);
  ~TaskTeam();
  TaskTeam(const TaskTeam&) = delete;
  TaskTeam& operator=(const TaskTeam&) = delete;

  static constexpr int kMostHelpers = 3;

  // Jobs 0 .. Count − 1, taken in increasing order. The job owns (through what it holds)
  // everything it reads and writes, since a helper may still be at it when the caller has
  // moved on.
  class Offer {
   public:
    Offer(int count, std::function<void(int)> job);
    // Done and its results may be read.
    bool Done(int i) const { return done_[i].load(std::memory_order_acquire); }
    // The caller takes the next job no one has taken, if it comes no later than i, and
    // does it; true when one was done.
    bool TakeUpTo(int i);
    // No job is taken any more.
    void Withdraw() { next_.store(count_, std::memory_order_relaxed); }
    // Done(i) after waiting at most about as long as a job takes: a helper that has just
    // taken job i is let finish it rather than doing it twice; one held up longer (a busy
    // machine) is not waited for.
    bool DoneSoon(int i, double seconds) const;

   private:
    friend class TaskTeam;
    bool TakeOne();
    int count_;
    std::function<void(int)> job_;
    std::atomic<int> next_{0};
    std::unique_ptr<std::atomic<bool>[]> done_;
  };

  // The helpers start on the offer's jobs; the offer is kept alive while one works on it.
  // The caller never waits here: when a helper holds the team's lock at that moment, the
  // offer is left to the caller alone.
  void Post(const std::shared_ptr<Offer>& offer);
  // The offer is withdrawn and let go: once the helpers at its jobs are done, nothing of
  // the team holds it.
  void Withdraw(const std::shared_ptr<Offer>& offer);
  int Helpers() const { return static_cast<int>(helpers_.size()); }

 private:
  void HelperLoop();

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::shared_ptr<Offer> offer_;  // under mutex_
  // Moves on at every offer and at the end; the helpers sleep on it (a wake-up never
  // blocks the caller, as a condition variable's broadcast may).
  std::atomic<int> generation_{0};
  std::atomic<bool> stopping_{false};
};
