#include "output/frame_files.h"

#include <utility>

#include "core/files.h"
#include "output/bmp_file.h"

namespace {
// The frame's file under its temporary name; false when any of it failed (nothing is
// then left).
bool WriteTemporary(const CanvasPicture& frame, const std::string& path, std::string& bytes) {
  try {
    BmpFileBytes(frame, bytes);
    return WriteWholeFile(TemporaryNameFor(path), bytes);
  } catch (...) {
    return false;  // no memory for the file's bytes
  }
}
}  // namespace

FrameFiles::~FrameFiles() {
  Drop();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void FrameFiles::StartThread() {
  if (thread_.joinable()) return;
  try {
    thread_ = std::thread(&FrameFiles::Run, this);
  } catch (...) {
    // No thread to be had: Write then writes the files itself.
  }
}

void FrameFiles::Write(std::shared_ptr<const CanvasPicture> frame, std::string path) {
  std::unique_lock<std::mutex> lock(mutex_);
  PutDoneInPlace(lock);
  StartThread();
  if (!thread_.joinable()) {
    lock.unlock();
    std::string bytes;
    const bool written = WriteTemporary(*frame, path, bytes);
    lock.lock();
    done_.push_back({nullptr, std::move(path), written});
    PutDoneInPlace(lock);
    return;
  }
  changed_.wait(lock, [&] { return waiting_.size() < kWaiting; });
  waiting_.push_back({std::move(frame), std::move(path)});
  changed_.notify_all();
}

std::vector<std::string> FrameFiles::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return waiting_.empty() && !writing_; });
  PutDoneInPlace(lock);
  return std::exchange(failed_, {});
}

void FrameFiles::Drop() {
  std::unique_lock<std::mutex> lock(mutex_);
  waiting_.clear();
  changed_.wait(lock, [&] { return !writing_; });
  std::deque<Job> dropped = std::exchange(done_, {});
  failed_.clear();
  lock.unlock();
  for (const Job& job : dropped) {
    if (job.Written) RemoveQuietly(TemporaryNameFor(job.Path));
  }
}

void FrameFiles::PutDoneInPlace(std::unique_lock<std::mutex>& lock) {
  std::deque<Job> done = std::exchange(done_, {});
  lock.unlock();
  std::vector<std::string> failed;
  for (Job& job : done) {
    if (!job.Written || !PutInPlace(TemporaryNameFor(job.Path), job.Path)) failed.push_back(std::move(job.Path));
  }
  lock.lock();
  for (std::string& path : failed) failed_.push_back(std::move(path));
}

void FrameFiles::Run() {
  std::string bytes;  // one file's room, kept from frame to frame
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stop_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, and nothing is left to write
    Job job = std::move(waiting_.front());
    waiting_.pop_front();
    writing_ = true;
    changed_.notify_all();  // room for one more frame
    lock.unlock();
    job.Written = WriteTemporary(*job.Frame, job.Path, bytes);
    job.Frame.reset();
    lock.lock();
    writing_ = false;
    done_.push_back(std::move(job));
    changed_.notify_all();
  }
}
