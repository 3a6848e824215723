#pragma once
// The companion script of a scene file: "Dôme_5-3-1.g3d.js" beside "Dôme_5-3-1.g3d".
// A page opened from the disc may not read another file of the disc, but it may run a
// classic script of its folder; the companion hands the scene file's name and its whole
// text to the viewer through one call, OrbeloSceneFile(name, text). It holds only ASCII
// (every other letter as a \u escape), so the browser's guess of its character set
// does not matter, and one line of the script per line of the scene file.

#include <string>

#include "core/dome_state.h"
#include "core/window.h"

// "Dôme_5-3-1.g3d" gives "Dôme_5-3-1.g3d.js".
std::string SceneCompanionName(const std::string& sceneName);

// The script for the scene file sceneName whose bytes (UTF-8) are sceneText.
std::string SceneCompanionText(const std::string& sceneName, const std::string& sceneText);

// After the complete scene file of this run has been put in place: its companion, under
// a temporary name first and then renamed. When it cannot be written, no companion of an
// earlier scene stays beside the new file, the French message says so and the drawing
// goes on. Returns whether the companion is in place.
bool WriteSceneCompanion(DomeState& st, Window& win);
