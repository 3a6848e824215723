// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/dome_files.h"

#include <memory>
#include <utility>
#include <vector>

#include "output/file_write.h"
#include "output/pictures/gif_assembly.h"
#include "output/pictures/picture_files.h"
#include "output/scene/scene_file.h"

bool DomeFiles::SceneWanted() const { return SceneFileWanted(st_); }

void DomeFiles::AddScenePolygon(const ScenePoint* corners, int count, bool lastLine) {
  WriteScenePolygon(st_, corners, count, lastLine);
}

// Once the program is ending, or N has changed under the drawing, nothing more is written:
// the scene stays open for the sequencer to drop, and no picture or frame is saved.
bool DomeFiles::MayWrite() const { return !host_.RunStopped() && !PolyhedronOfAnotherN(st_); }

void DomeFiles::CloseScene() {
  if (MayWrite()) CloseSceneFile(st_, host_);
}

void DomeFiles::SavePicture(Canvas& canvas) {
  if (MayWrite()) SaveDomeBmp(st_, canvas, host_);
}

void DomeFiles::SaveFrame(Canvas& canvas, DomeShape shape, int degrees) {
  if (!MayWrite()) return;
  const std::string prefix = AnimationFramePrefix(shape);
  std::shared_ptr<CanvasPicture> frame = SparePicture();
  if (!canvas.CopyPicture(*frame)) {
    // A canvas without an image of its own saves the frame itself.
    SaveAnimationFrame(st_, canvas, host_, prefix, degrees);
    return;
  }
  ReadyOutputDir(st_);
  framePrefix_ = prefix;
  KeepGifFrame(st_, host_, frame, shape, degrees);
  frames_.Write(std::move(frame), OutputDir(st_) + AnimationFrameName(prefix, degrees));
}

std::shared_ptr<CanvasPicture> DomeFiles::SparePicture() {
  // A picture that only this list still holds has been written: its room serves again.
  for (const std::shared_ptr<CanvasPicture>& picture : pictures_) {
    if (picture.use_count() == 1) return picture;
  }
  auto picture = std::make_shared<CanvasPicture>();
  if (pictures_.size() < kKeptPictures) pictures_.push_back(picture);
  return picture;
}

void DomeFiles::EndFrames() {
  // A sequence cut short by the program's end, or stopped, leaves no further frame.
  if (host_.RunStopped()) {
    frames_.Drop();
    DropGifFrames(st_);
    return;
  }
  const std::vector<std::string> failed = frames_.Finish();
  if (!failed.empty()) ReportFrameNotWritten(st_, host_, framePrefix_, failed.front().substr(OutputDir(st_).size()));
  AssembleGif(st_, host_);
}
