#pragma once
// Pictures of the canvas as 24-bit BMP files: the dome and the animation frames.

#include <string>

#include "app/dome_state.h"
#include "app/window.h"
#include "render/canvas.h"

// DomeFileBase + ".bmp", in AppDir.
void SaveDomeBmp(DomeState& st, Canvas& canvas, Window& win);
// prefix "GéoWik" or "GéoDualWik", k = 1, 3, ..., 71
void SaveAnimationFrame(DomeState& st, Canvas& canvas, Window& win, const std::string& prefix, double k);

std::string DomePictureName(const DomeState& st);
std::string AnimationFrameName(const std::string& prefix, double k);
