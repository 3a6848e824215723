#include "app/draw_command.h"

#include <optional>
#include <string>

#include "core/captions.h"
#include "core/numbers.h"
#include "app/run_steps.h"
#include "geometry/lattice.h"
#include "geometry/polyhedron.h"
#include "output/file_write.h"

namespace {

constexpr const char* kOnlyThreeFourFive =
    "sont les nombres 5, 4 ou 3 (cas respectifs de l'icosaèdre, de l'octaèdre et du "
    "tétraèdre réguliers comme polyèdres générateurs des dômes géodésiques) !";
constexpr const char* kOnlyThreeFourFiveRounded =
    "sont 5, 4 ou 3 (cas respectifs de l'icosaèdre, de l'octaèdre et du "
    "tétraèdre réguliers comme polyèdres générateurs des dômes géodésiques) !";

std::string RejectionMessage(bool isNumber) {
  return std::string("Désolé ! \r\rLes seules valeurs de N qui ont un sens ") +
         (isNumber ? kOnlyThreeFourFiveRounded : kOnlyThreeFourFive);
}

// N from txtN, or nothing after the message and the return to 5.
std::optional<std::int16_t> ReadN(DomeState& st, Window& win) {
  const std::optional<double> value = ParseNumber(win.Text("txtN"));
  std::optional<std::int16_t> n;
  if (value) {
    n = ToInt16(*value);
    if (n) st.FacesPerVertex = *n;
    if (n && *n >= 3 && *n <= 5) return n;
  }
  win.ShowMessage(RejectionMessage(value.has_value()));
  st.FacesPerVertex = 5;
  // The change rule of txtN then brings the presets for 5.
  win.SetText("txtN", "5");
  return std::nullopt;
}

}  // namespace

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
  BuildModelLattice(st, win);

  canvas.ClearCanvas();
  canvas.RefreshCanvas();
  RunSteps(st, win, canvas);
}
