// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/draw_command.h"

#include <optional>
#include <string>

#include "core/captions.h"
#include "geometry/dome_parameters.h"
#include "app/run_steps.h"
#include "geometry/lattice.h"
#include "geometry/polyhedron.h"
#include "output/file_write.h"

namespace {

// N from txtN, or nothing after the message and the return to 5.
std::optional<std::int16_t> ReadN(DomeState& st, Window& win) {
  const FacesPerVertexReading n = ReadFacesPerVertex(win.Text("txtN"));
  if (n.Whole) st.FacesPerVertex = *n.Whole;
  if (!n.Refusal) return n.Whole;
  win.Tell(*n.Refusal);
  st.FacesPerVertex = 5;
  // The change rule of txtN then brings the presets for 5.
  win.SetText("txtN", "5");
  return std::nullopt;
}

}  // namespace

void ReadLatticeBoxes(DomeState& st, Window& win) {
  const LatticeReading reading = ReadLatticeParameters(win.Text("txta"), win.Text("txtb"), st.MaxA);
  for (const LatticeCorrection& c : reading.Corrections) {
    win.Tell(c.Said);
    win.SetText(c.Box == LatticeBox::A ? "txta" : "txtb", c.Shown);
  }
  for (const Message& note : reading.Notes) win.Tell(note);
  win.Redraw("txta");
  win.Redraw("txtb");
  st.LatticeA = reading.A;
  st.LatticeB = reading.B;
}

void DrawCommand(DomeState& st, Window& win, Canvas& canvas) {
  // A new drawing: a file that cannot be written is told again, once.
  ForgetFilesTold(st);
  st.RunPause = st.AllSteps == 1 ? st.PauseSeconds : 0;
  canvas.ClearCanvas();
  canvas.RefreshCanvas();
  // Also in the animation-frame mode: the drawing shows the program's own caption.
  win.SetCaption(kMainCaption);
  win.RefreshWindow();

  const std::optional<std::int16_t> n = ReadN(st, win);
  if (!n) return;

  SizePolyhedronTables(st, *n);

  // A table shown in place of the picture gives way to the canvas.
  win.RefreshWindow();
  win.SetVisible("lstDensité", false);
  win.SetVisible("pct1", true);

  BuildPolyhedronVertices(st);
  BuildPolyhedronTopology(st);
  canvas.SetWorldWindow(st.WorldLeft, st.WorldTop, st.WorldRight, st.WorldBottom);
  ReadLatticeBoxes(st, win);
  BuildModelLattice(st);

  canvas.ClearCanvas();
  canvas.RefreshCanvas();
  // A Draw command leaves the keyboard in a; a redraw leaves it where it is.
  win.SetFocus("txta");
  RunSteps(st, win, canvas);
}
