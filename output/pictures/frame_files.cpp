// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/pictures/frame_files.h"

#include <filesystem>
#include <utility>

#include "core/files.h"
#include "output/pictures/bmp_file.h"

namespace {
bool Encode(const CanvasPicture& frame, std::string& bytes) {
  try {
    BmpFileBytes(frame, bytes);
    return true;
  } catch (...) {
    return false;  // no memory for the file's bytes
  }
}
}  // namespace

void FrameFiles::HoldReplaced(Job& job) {
#if defined(__unix__)
  // Where a file may be renamed over while it is open (not so on Windows).
  try {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(PathOf(job.Path), ec)) return;
    auto replaced = std::make_unique<std::ifstream>(PathOf(job.Path), std::ios::binary);
    if (replaced->is_open()) job.Replaced = std::move(replaced);
  } catch (...) {
    // no hold: the drawing lets go of the old file itself
  }
#else
  (void)job;
#endif
}

FrameFiles::~FrameFiles() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    waiting_.clear();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (releaser_.joinable()) releaser_.join();
}

void FrameFiles::Write(std::shared_ptr<const CanvasPicture> frame, std::string path) {
  std::unique_lock<std::mutex> lock(mutex_);
  WriteEncoded(lock);
  resting_ = false;
  if (ended_) {
    // The thread of an earlier sequence has ended: a new one serves this sequence.
    lock.unlock();
    thread_.join();
    lock.lock();
    ended_ = false;
  }
  if (releaserEnded_) {
    lock.unlock();
    releaser_.join();
    lock.lock();
    releaserEnded_ = false;
  }
  if (!releaser_.joinable()) {
    try {
      releaser_ = std::thread(&FrameFiles::Release, this);
    } catch (...) {
      // No thread to be had: the encoding's thread lets go of the replaced files.
    }
  }
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread(&FrameFiles::Run, this);
    } catch (...) {
      // No thread to be had: the frame is encoded here and now.
      Job job{nullptr, std::move(path), {}, false, nullptr, nullptr};
      job.Encoded = Encode(*frame, job.Bytes);
      encoded_.push_back(std::move(job));
      WriteEncoded(lock);
      return;
    }
  }
  changed_.wait(lock, [&] { return waiting_.size() < kWaiting; });
  waiting_.push_back({std::move(frame), std::move(path), {}, false, nullptr, nullptr});
  changed_.notify_all();
}

std::vector<std::string> FrameFiles::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return waiting_.empty() && !encoding_; });
  WriteEncoded(lock);
  Rest();
  return std::exchange(failed_, {});
}

void FrameFiles::Rest() {
  resting_ = true;
  changed_.notify_all();
}

void FrameFiles::Drop() {
  std::unique_lock<std::mutex> lock(mutex_);
  waiting_.clear();
  changed_.wait(lock, [&] { return !encoding_; });
  encoded_.clear();
  failed_.clear();
  Rest();
}

void FrameFiles::WriteEncoded(std::unique_lock<std::mutex>& lock) {
  std::deque<Job> ready = std::exchange(encoded_, {});
  if (ready.empty()) return;
  lock.unlock();
  std::vector<std::string> failed;
  for (Job& job : ready) {
    const bool placed = job.Encoded && job.Unnamed && job.Unnamed->Written() && job.Unnamed->Place();
    job.Unnamed.reset();
    if (!placed && (!job.Encoded || !WriteFileReplacing(job.Path, job.Bytes, Flush::Later)))
      failed.push_back(std::move(job.Path));
  }
  lock.lock();
  for (std::string& path : failed) failed_.push_back(std::move(path));
  for (Job& job : ready) {
    if (spare_.size() < kWaiting + 1) spare_.push_back(std::move(job.Bytes));
    if (job.Replaced) replaced_.push_back(std::move(job.Replaced));
  }
  if (!replaced_.empty() && (thread_.joinable() || releaser_.joinable())) changed_.notify_all();
}

// Freeing a replaced file's blocks may wait for the disc (a discard on each close), so
// the files are closed with the lock let go.
void FrameFiles::LetGoOfReplaced(std::unique_lock<std::mutex>& lock) {
  std::vector<std::unique_ptr<std::ifstream>> done = std::exchange(replaced_, {});
  lock.unlock();
  done.clear();
  lock.lock();
}

void FrameFiles::Release() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stop_ || resting_ || !replaced_.empty(); });
    if (!replaced_.empty()) {
      // Here, not on the thread that encodes and writes the next files.
      LetGoOfReplaced(lock);
      continue;
    }
    if (stop_) return;
    if (!resting_) continue;
    releaserEnded_ = true;
    return;
  }
}

void FrameFiles::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    const bool releases = !releaser_.joinable() || releaserEnded_;
    changed_.wait(lock, [&] { return stop_ || resting_ || !waiting_.empty() || (releases && !replaced_.empty()); });
    if (releases && !replaced_.empty()) {
      LetGoOfReplaced(lock);
      continue;
    }
    if (stop_) return;
    if (waiting_.empty()) {
      if (!resting_) continue;
      // Between sequences the thread is not kept: it ends, and the next frame starts another.
      ended_ = true;
      return;
    }
    Job job = std::move(waiting_.front());
    waiting_.pop_front();
    if (!spare_.empty()) {
      job.Bytes = std::move(spare_.back());
      spare_.pop_back();
    }
    encoding_ = true;
    changed_.notify_all();  // room for one more frame
    lock.unlock();
    job.Encoded = Encode(*job.Frame, job.Bytes);
    HoldReplaced(job);
    if (job.Encoded) {
      try {
        job.Unnamed = std::make_unique<UnnamedFile>(job.Path, job.Bytes);
      } catch (...) {
        // no memory: the drawing's thread writes the file itself
      }
    }
    job.Frame.reset();
    lock.lock();
    encoding_ = false;
    encoded_.push_back(std::move(job));
    changed_.notify_all();
  }
}
