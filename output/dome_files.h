// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files a dome picture leaves in the program's folder: the scene file, the picture
// and the animation frames, with a French message when one cannot be written.

#include <memory>
#include <string>
#include <vector>

#include "core/dome_output.h"
#include "output/pictures/frame_files.h"
#include "core/dome_state.h"
#include "core/run_host.h"

// The names come from N, a and b as they stand; a change of N that arrives while the run
// lets events run leaves the picture out of date, so from then on nothing is written under
// the new N's name.
class DomeFiles final : public DomeOutput {
 public:
  DomeFiles(DomeState& st, RunHost& host) : st_(st), host_(host) {}

  bool SceneWanted() const override;
  void AddScenePolygon(const ScenePoint* corners, int count, bool lastLine) override;
  void CloseScene() override;
  void SavePicture(Canvas& canvas) override;
  // The frame is copied and its file written while the next frame is drawn; the
  // sequence's end waits for the last file and says once if any could not be written.
  // The copy is shared read-only, so that whatever else needs the frames once the canvas
  // has moved on can keep it too; EndFrames ends the sequence for all of them.
  void SaveFrame(Canvas& canvas, DomeShape shape, int degrees) override;
  void EndFrames() override;

 private:
  bool MayWrite() const;

  DomeState& st_;
  RunHost& host_;
  // A picture for the next frame, from those of earlier frames when one is free.
  std::shared_ptr<CanvasPicture> SparePicture();

  FrameFiles frames_;
  std::string framePrefix_;  // of the sequence under way
  static constexpr std::size_t kKeptPictures = FrameFiles::kWaiting + 3;
  std::vector<std::shared_ptr<CanvasPicture>> pictures_;
};
