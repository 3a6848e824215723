#include "output/dome_files.h"

#include "output/picture_files.h"
#include "output/scene_file.h"

bool DomeFiles::SceneWanted() const { return SceneFileWanted(st_, win_); }

void DomeFiles::AddScenePolygon(const ScenePoint* corners, int count, bool lastLine) {
  WriteScenePolygon(st_, corners, count, lastLine);
}

// Once the program is ending nothing more is written: the scene stays open for the
// sequencer to drop, and no picture or frame is saved.
void DomeFiles::CloseScene() {
  if (!win_.Quitting()) CloseSceneFile(st_, win_);
}

void DomeFiles::SavePicture(Canvas& canvas) {
  if (!win_.Quitting()) SaveDomeBmp(st_, canvas, win_);
}

void DomeFiles::SaveFrame(Canvas& canvas, const std::string& prefix, int degrees) {
  if (!win_.Quitting()) SaveAnimationFrame(st_, canvas, win_, prefix, degrees);
}
