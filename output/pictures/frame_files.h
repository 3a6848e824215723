// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The BMP files of a frame sequence: each frame is encoded on a thread of its own while
// the next frames are drawn, and written there under no name where the system allows it;
// the drawing's own thread puts the file in place (under its temporary name, then
// renamed), or writes it there and then, at its next frame or at the end of the sequence.
// So a file appears in the folder only when the drawing allows it: whole, no temporary
// name is seen while the drawing lets events run, and once the program is ending the
// frames still under way are dropped.

#include <condition_variable>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/canvas.h"
#include "core/files.h"

class FrameFiles {
 public:
  FrameFiles() = default;
  ~FrameFiles();  // drops what is not yet written
  FrameFiles(const FrameFiles&) = delete;
  FrameFiles& operator=(const FrameFiles&) = delete;

  // Writes the files encoded since the last call, then hands this frame to the thread.
  // Returns at once, unless kWaiting frames are already waiting to be encoded: then it
  // waits for one of them, so that few frames are held at a time.
  void Write(std::shared_ptr<const CanvasPicture> frame, std::string path);
  // Waits until every frame handed over is encoded and writes the rest; the paths that
  // could not be written, in the order they were handed over (then forgotten).
  std::vector<std::string> Finish();
  // Forgets every frame not yet written: none of them reaches the disc.
  void Drop();

  static constexpr std::size_t kWaiting = 6;

 private:
  struct Job {
    std::shared_ptr<const CanvasPicture> Frame;
    std::string Path;
    std::string Bytes;     // the whole file, once encoded
    bool Encoded = false;  // false after an encoding that failed
    // The file the new one replaces, held open by the thread: when the rename lets go of
    // it, the last hold is here, and the thread, not the drawing, waits for the disc to
    // free its blocks.
    std::unique_ptr<std::ifstream> Replaced;
    // The whole file already written by the thread under no name, for the drawing's thread
    // to put in place in one step.
    std::unique_ptr<UnnamedFile> Unnamed;
  };
  void Run();
  // Lets go of the replaced files, on a thread of its own.
  void Release();
  void LetGoOfReplaced(std::unique_lock<std::mutex>& lock);
  // Opens the file the job's file will replace, if there is one.
  static void HoldReplaced(Job& job);
  // Writes the encoded files (lock held; the writing runs without it).
  void WriteEncoded(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> waiting_;  // for the thread
  std::deque<Job> encoded_;  // for the drawing's thread
  std::vector<std::string> spare_;  // the room of files already written, for the next ones
  std::vector<std::unique_ptr<std::ifstream>> replaced_;  // for the thread to let go
  bool encoding_ = false;    // the thread holds a job taken from waiting_
  bool stop_ = false;
  bool resting_ = false;     // the sequence is over: the thread ends once it has let go of the replaced files
  bool ended_ = false;       // it has, and waits to be joined
  // The sequence is over (lock held).
  void Rest();
  std::vector<std::string> failed_;
  std::thread thread_;  // started with the first frame of a sequence, ended after its last
  bool releaserEnded_ = false;  // the releaser has let go of everything at rest, and waits to be joined
  std::thread releaser_;        // started and ended as thread_
};
