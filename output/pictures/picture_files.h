// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures of the canvas as 24-bit BMP files: the dome and the animation frames.

#include <string>

#include "core/dome_state.h"
#include "core/run_host.h"
#include "core/canvas.h"

// DomeFileBase + ".bmp", in the output folder (OutputDir).
void SaveDomeBmp(DomeState& st, Canvas& canvas, RunHost& host);
// prefix "GéoWik" or "GéoDualWik", k = 1, 3, ..., 71
void SaveAnimationFrame(DomeState& st, Canvas& canvas, RunHost& host, const std::string& prefix, double k);

// A frame file (name) of the sequence of prefix could not be written: said once for the
// whole sequence.
void ReportFrameNotWritten(DomeState& st, RunHost& host, const std::string& prefix, const std::string& name);

std::string DomePictureName(const DomeState& st);
std::string AnimationFrameName(const std::string& prefix, double k);
