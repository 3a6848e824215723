#pragma once
// The scene file DomeFileBase + ".g3d": Graphics3D text, one polygon a line, the light
// sources and plot range on the last line.

#include <string>

#include "app/dome_state.h"
#include "app/window.h"

struct ScenePoint {
  double X = 0, Y = 0, Z = 0;
};

// The last line of the scene file for the item "sans zone d'ombre" (false) or "avec zone d'ombre" (true).
std::string SceneTrailerText(bool withShade);

// A scene menu item is checked and the run makes no pauses.
bool SceneFileWanted(const DomeState& st, const Window& win);
// "Dôme_" N "-" a "-" b, with "_Dual" for step 7.
std::string DomeFileBase(const DomeState& st);
void OpenSceneFile(DomeState& st, Window& win);
void WriteScenePolygon(DomeState& st, const ScenePoint* corners, int count, bool lastLine);
void CloseSceneFile(DomeState& st, Window& win);
std::string FormatWithPoint(double value, const std::string& pattern);
