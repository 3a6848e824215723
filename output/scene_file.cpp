#include "output/scene_file.h"

// Placeholder bodies until the files land.
std::string SceneTrailerText(bool) { return {}; }
bool SceneFileWanted(const DomeState&, const Window&) { return false; }
std::string DomeFileBase(const DomeState&) { return {}; }
void OpenSceneFile(DomeState&, Window&) {}
void WriteScenePolygon(DomeState&, const ScenePoint*, int, bool) {}
void CloseSceneFile(DomeState&, Window&) {}
std::string FormatWithPoint(double, const std::string&) { return {}; }
