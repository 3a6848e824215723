// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dome (N, 33, 0) in the animation mode on the real canvas at the files' size, in a
// folder of its own, for the benchmarks of the frames and of what is made of them.

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/choice_of_n.h"
#include "folders_at_exit.h"
#include "output/dome_files.h"
#include "output/pictures/gif_assembly.h"
#include "platform/qt_canvas.h"
#include "render/dome.h"
#include "render/dome_test_state.h"
#include "render/dual_dome.h"
#include "support/fake_window.h"

struct AnimatedDome {
  DomeState st;
  FakeWindow win;
  DomeFiles files{st, win};
  QtCanvas canvas;
  std::string folder = (std::filesystem::temp_directory_path() / "orbelo-animated-XXXXXX").string();
  bool ready = false;

  explicit AnimatedDome(int n = 5) {
    ready = mkdtemp(folder.data()) != nullptr;
    if (ready) RemoveAtExit(folder);
    canvas.resize(633, 481);
    st.GifMode = 1;  // the animation mode builds the polyhedron at 6/13 of its size
    // The frames turn about the axis the window presets for N, as in the program.
    win.SetText("txtN", std::to_string(n));
    ApplyViewPresets(st, win);
    BuildDome(st, win, n, 33, 0, true, canvas.PixelWidth(), canvas.PixelHeight());
    st.AppDir = folder + "/";
    canvas.SetWorldWindow(st.WorldLeft, st.WorldTop, st.WorldRight, st.WorldBottom);
    canvas.SetPenColour(MakeRgb(0, 0, 0));
    canvas.ClearCanvas();
  }
  ~AnimatedDome() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // Step 7 is drawn from the corner tables of a pass of step 6's routine.
  void Select(int step) {
    SelectStep(st, step);
    if (step == 7) DrawDome(st, canvas, win, files, PassKind::WireFrame);
  }
  void Frames(int step, DomeOutput& out) {
    if (step == 6) DrawDomeFrames(st, canvas, win, out);
    else DrawDualFrames(st, canvas, win, out);
  }
  std::string GifPath(int step) const {
    return folder + "/" + AnimationGifName(st, step == 6 ? DomeShape::Normal : DomeShape::Dual);
  }
};
