#include "output/dome_files.h"

#include "output/picture_files.h"
#include "output/scene_file.h"

bool DomeFiles::SceneWanted() const { return SceneFileWanted(st_, win_); }

void DomeFiles::AddScenePolygon(const ScenePoint* corners, int count, bool lastLine) {
  WriteScenePolygon(st_, corners, count, lastLine);
}

void DomeFiles::CloseScene() { CloseSceneFile(st_, win_); }

void DomeFiles::SavePicture(Canvas& canvas) { SaveDomeBmp(st_, canvas, win_); }

void DomeFiles::SaveFrame(Canvas& canvas, const std::string& prefix, int degrees) {
  SaveAnimationFrame(st_, canvas, win_, prefix, degrees);
}
