#pragma once
// The files a dome picture leaves in the program's folder: the scene file, the picture
// and the animation frames, with a French message when one cannot be written.

#include "core/dome_output.h"
#include "core/dome_state.h"
#include "core/window.h"

class DomeFiles final : public DomeOutput {
 public:
  DomeFiles(DomeState& st, Window& win) : st_(st), win_(win) {}

  bool SceneWanted() const override;
  void AddScenePolygon(const ScenePoint* corners, int count, bool lastLine) override;
  void CloseScene() override;
  void SavePicture(Canvas& canvas) override;
  void SaveFrame(Canvas& canvas, const std::string& prefix, int degrees) override;

 private:
  DomeState& st_;
  Window& win_;
};
