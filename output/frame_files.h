#pragma once
// The BMP files of a frame sequence, encoded and written on a thread of their own while
// the next frames are drawn. The thread writes each file under its temporary name; the
// drawing's own thread renames it into place at its next frame, or at the end of the
// sequence. So a file appears whole and only when the drawing allows it: once the
// program is ending, the frames still under way are dropped and no file appears.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/canvas.h"

class FrameFiles {
 public:
  FrameFiles() = default;
  ~FrameFiles();  // drops what is not yet in place
  FrameFiles(const FrameFiles&) = delete;
  FrameFiles& operator=(const FrameFiles&) = delete;

  // Puts in place the files written since the last call, then hands this frame's file at
  // path to the thread. Returns at once, unless kWaiting frames are already waiting for
  // the disc: then it waits for one of them, so that a slow disc holds few frames.
  void Write(std::shared_ptr<const CanvasPicture> frame, std::string path);
  // Waits until every frame handed over is written and in place; the paths that could
  // not be written, in the order they were handed over (then forgotten).
  std::vector<std::string> Finish();
  // Waits for the file being written, then removes every file not yet in place: none of
  // the frames handed over appears from now on.
  void Drop();

  static constexpr std::size_t kWaiting = 3;

 private:
  struct Job {
    std::shared_ptr<const CanvasPicture> Frame;
    std::string Path;
    bool Written = false;  // the temporary file is whole
  };
  void Run();
  void StartThread();
  // Renames the written temporaries (lock held; the renames run without it).
  void PutDoneInPlace(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> waiting_;  // for the thread
  std::deque<Job> done_;     // written under their temporary names, or failed
  bool writing_ = false;     // the thread holds a job taken from waiting_
  bool stop_ = false;
  std::vector<std::string> failed_;
  std::thread thread_;  // started with the first frame
};
