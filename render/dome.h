#pragma once
// The normal geodesic dome (step 6), its wire frame (step 5), the corner tables of the
// dual, and the 36 animation frames.

#include "core/dome_state.h"
#include "core/window.h"
#include "core/canvas.h"

// mode 1: wire frame of the front half (and the corner tables); mode 2: the shaded dome.
void DrawDome(DomeState& st, Canvas& canvas, Window& win, int mode);
void DrawDomeFrames(DomeState& st, Canvas& canvas, Window& win);

// A small triangle stands in the ring of each of its non-corner lattice points, so one
// face meets it up to three times with the same corners. By default only the last
// occurrence that faces the viewer is filled (or drawn as wire frame), which leaves the
// same image; the tests compare that with doing it at every occurrence.
struct DomeDrawOptions {
  bool FillEveryOccurrence = false;
};
void DrawDome(DomeState& st, Canvas& canvas, Window& win, int mode, const DomeDrawOptions& options);
void DrawDomeFrames(DomeState& st, Canvas& canvas, Window& win, const DomeDrawOptions& options);
