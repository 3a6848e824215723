// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/pictures/gif_assembly.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/dome_names.h"
#include "core/files.h"
#include "output/file_write.h"

namespace {

constexpr const char* kProgressMark = " — GIF ";
// The frame loops run from 1 to 71 degrees in steps of 2: 36 frames.
constexpr int kLastFrameDegrees = 71;
constexpr std::size_t kFramesPerTurn = 36;
// How often the caption follows the assembly.
constexpr double kProgressSeconds = 0.1;

// 36 frames, 10 hundredths of a second each: one turn of the frames in 3.6 s.
GifSettings AnimationSettings() {
  GifSettings settings;
  settings.DelayCentiseconds = 10;
  settings.Palette = GifPalette::OnePerFrame;
  settings.Dithering = 0;
  return settings;
}

std::string WithoutProgress(const std::string& caption) {
  const std::size_t at = caption.rfind(kProgressMark);
  return at == std::string::npos ? caption : caption.substr(0, at);
}

void ShowCaption(RunHost& host, const std::string& caption) {
  if (host.Caption() != caption) host.SetCaption(caption);
}

// On the window's thread, every tenth of a second while the job runs: its progress after
// the caption, and at its end the caption as it was and, when it failed, the message.
bool FollowGif(const std::weak_ptr<GifJob>& weak, DomeState& st, RunHost& host) {
  const std::string caption = WithoutProgress(host.Caption());
  const std::shared_ptr<GifJob> job = weak.lock();
  if (!job) {
    ShowCaption(host, caption);
    return false;
  }
  if (!job->Finished()) {
    ShowCaption(host, caption + GifProgressText(job->FramesDone(), job->FrameCount()));
    return true;
  }
  job->Wait();
  ShowCaption(host, caption);
  // Once per Draw command, as for the other files; the job lives in the record, so the
  // record is there while the job is.
  if (!job->Written()) TellFileNotWritten(st, host, job->Name(), JoinPath(job->Folder(), job->Name()));
  return false;
}

void Forget(GifAssembly& gif) {
  gif.Stream.reset();
  gif.Name.clear();
}


}  // namespace

GifJob::GifJob(std::vector<std::shared_ptr<const CanvasPicture>> frames, std::string folder, std::string name,
               const GifSettings& settings)
    : folder_(std::move(folder)), name_(std::move(name)), count_(static_cast<int>(frames.size())) {
  const std::string path = JoinPath(folder_, name_);
  thread_ = std::thread([this, path, settings, pictures = std::move(frames)]() mutable {
    bool written = false;
    try {
      std::vector<RgbaPicture> rgba;
      rgba.reserve(pictures.size());
      for (auto& picture : pictures) {
        rgba.push_back(RgbaPictureOf(*picture));
        picture.reset();  // the canvas's copy may serve again
      }
      written = WriteAnimatedGif(path, rgba, settings, [this](int k) {
        done_ = k;
        return !stop_;
      });
    } catch (...) {
      written = false;  // no memory for the frames: no GIF, and the message
    }
    written_ = written;
    finished_ = true;
  });
}

GifJob::GifJob(std::unique_ptr<GifStream> stream, std::string folder, std::string name, std::vector<int> repeats)
    : folder_(std::move(folder)),
      name_(std::move(name)),
      count_(stream ? stream->FrameCount() + static_cast<int>(repeats.size()) : 0),
      stream_(std::move(stream)) {
  const std::string path = JoinPath(folder_, name_);
  thread_ = std::thread([this, path, repeats = std::move(repeats)] {
    bool written = false;
    try {
      written = stream_ && WriteAnimatedGif(path, *stream_, repeats, [this](int k) {
        done_ = k;
        return !stop_;
      });
    } catch (...) {
      written = false;
    }
    written_ = written;
    finished_ = true;
  });
}

GifJob::~GifJob() {
  stop_ = true;
  if (stream_) stream_->Stop();
  Wait();
}

void GifJob::Wait() {
  if (thread_.joinable()) thread_.join();
}

std::string AnimationGifName(const DomeState& st, DomeShape shape) {
  return DomeFileBase(st.FacesPerVertex, st.LatticeA, st.LatticeB, shape) + ".gif";
}

std::vector<int> LoopOfFrames(int facesPerVertex, int frames) {
  std::vector<int> order;
  for (int k = 0; k < frames; ++k) order.push_back(k);
  if (facesPerVertex != 5)
    for (int k = frames - 2; k >= 1; --k) order.push_back(k);
  return order;
}

std::string GifProgressText(int done, int count) {
  return kProgressMark + std::to_string(done) + "/" + std::to_string(count);
}

void KeepGifFrame(DomeState& st, RunHost& host, const std::shared_ptr<const CanvasPicture>& picture,
                  DomeShape shape, int degrees) {
  if (!st.Gif) st.Gif = std::make_shared<GifAssembly>();
  GifAssembly& gif = *st.Gif;
  if (degrees <= 1) {
    // A new sequence: the item decides for all of its frames.
    Forget(gif);
    if (st.Drawing.Files.Gif) gif.Name = AnimationGifName(st, shape);
    gif.FacesPerVertex = st.FacesPerVertex;
  }
  if (gif.Name.empty() || !picture) return;
  bool kept = false;
  try {
    if (!gif.Stream) gif.Stream = std::make_unique<GifStream>(AnimationSettings());
    kept = gif.Stream->Add(picture);
  } catch (...) {
    kept = false;  // no memory or no thread for it
  }
  if (!kept) {
    TellFileNotWritten(st, host, gif.Name);
    Forget(gif);
  }
}

void AssembleGif(DomeState& st, RunHost& host) {
  if (!st.Gif) return;
  GifAssembly& gif = *st.Gif;
  if (gif.Name.empty() || !gif.Stream || static_cast<std::size_t>(gif.Stream->FrameCount()) != kFramesPerTurn) {
    Forget(gif);
    return;
  }
  // One GIF at a time: the one before has had the whole drawing to finish.
  if (gif.Job) gif.Job->Wait();
  ReadyOutputDir(st);
  try {
    // The loop begins with the frames in the order they came; what follows repeats some.
    const int count = gif.Stream->FrameCount();
    const std::vector<int> loop = LoopOfFrames(gif.FacesPerVertex, count);
    std::vector<int> repeats(loop.begin() + std::min<std::size_t>(loop.size(), static_cast<std::size_t>(count)), loop.end());
    gif.Job = std::make_shared<GifJob>(std::move(gif.Stream), OutputDir(st), gif.Name, std::move(repeats));
  } catch (...) {
    // No thread or no memory for it: the GIF is not made, and the user is told.
    TellFileNotWritten(st, host, gif.Name);
    Forget(gif);
    return;
  }
  Forget(gif);
  std::weak_ptr<GifJob> job = gif.Job;
  host.RepeatWhile(kProgressSeconds, [job, &st, &host] { return FollowGif(job, st, host); });
}

void DropGifFrames(DomeState& st) {
  if (st.Gif) Forget(*st.Gif);
}

void WaitForGif(DomeState& st) {
  if (st.Gif && st.Gif->Job) st.Gif->Job->Wait();
}
