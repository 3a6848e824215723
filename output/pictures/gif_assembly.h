// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The animated GIF of an animation-mode drawing, "Dôme_<N>-<a>-<b>.gif" (or "_Dual.gif"),
// when the item mnuGif is checked: the frames' pictures are kept as they are saved, and
// after the last one the GIF is assembled on a thread of its own while the window goes on. The
// caption tells how far it has come; a file that cannot be written gets the message of
// the other files.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/canvas.h"
#include "core/dome_names.h"
#include "core/dome_state.h"
#include "core/run_host.h"
#include "output/pictures/gif_file.h"

// One GIF being assembled. It writes under a temporary name and renames, so the file is
// either whole under its name or not there.
class GifJob {
 public:
  GifJob(std::vector<std::shared_ptr<const CanvasPicture>> frames, std::string folder, std::string name,
         const GifSettings& settings);
  // The GIF of a stream whose frames are all in, followed by the earlier frames repeats
  // (indices among them): what is left of it is finished here.
  GifJob(std::unique_ptr<GifStream> stream, std::string folder, std::string name, std::vector<int> repeats = {});
  // A job still running is dropped: it stops at its next frame and writes nothing.
  ~GifJob();
  GifJob(const GifJob&) = delete;
  GifJob& operator=(const GifJob&) = delete;

  void Wait();  // until it has written its file or failed
  bool Finished() const { return finished_; }
  bool Written() const { return written_; }
  int FramesDone() const { return done_; }
  int FrameCount() const { return count_; }
  const std::string& Folder() const { return folder_; }
  const std::string& Name() const { return name_; }

 private:
  std::string folder_, name_;
  int count_ = 0;
  std::atomic<int> done_{0};
  std::atomic<bool> stop_{false}, finished_{false}, written_{false};
  std::unique_ptr<GifStream> stream_;
  std::thread thread_;
};

// What the program keeps between the frames of a sequence, and the job that assembles them.
class GifAssembly {
 public:
  // The sequence being drawn: its frames get their palettes and are encoded as they come.
  std::unique_ptr<GifStream> Stream;
  std::string Name;                 // its GIF, without folder; empty when none is wanted
  int FacesPerVertex = 5;           // the N of the frames' dome (see LoopOfFrames)
  std::shared_ptr<GifJob> Job;      // the last GIF started
};

// The order in which the GIF shows the 36 frames of a turn from 1° to 71°. A fifth of a
// turn brings the icosahedron's dome back onto itself, so its frames loop as they are;
// the tetrahedron's and the octahedron's do not close after 72°, and would jump from the
// last frame to the first: their loop runs forward, then back through the frames between.
std::vector<int> LoopOfFrames(int facesPerVertex, int frames);

// The GIF's name for the frames of the shape: the file base of the dome (see dome_names.h).
std::string AnimationGifName(const DomeState& st, DomeShape shape);

// The picture of frame `degrees` of the frames of the shape, handed to the GIF when the
// drawing request asks for it (read at the first frame, for the whole sequence): its
// palette is made meanwhile, while the next frames are drawn.
void KeepGifFrame(DomeState& st, RunHost& host, const std::shared_ptr<const CanvasPicture>& picture,
                  DomeShape shape, int degrees);
// The sequence is complete: the GIF of its 36 frames is started, once the one before it
// has finished.
void AssembleGif(DomeState& st, RunHost& host);
// The sequence was cut short: its frames make no GIF.
void DropGifFrames(DomeState& st);

// Until the GIF being assembled, if any, has been written or has failed.
void WaitForGif(DomeState& st);

// The progress shown after the caption, " — GIF 12/36".
std::string GifProgressText(int done, int count);
