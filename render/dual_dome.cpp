#include "render/dual_dome.h"

#include <algorithm>
#include <string>
#include <vector>

#include "render/animation_frames.h"
#include "render/covered_fills.h"
#include "render/dual_faces.h"
#include "render/shading.h"
#include "render/view.h"

namespace {

const char* const kCaptionStep7 = "Etude et visualisation des dômes géodésiques : étape finale n° 7";
const char* const kFramePrefix = "GéoDualWik";
// The picture builds up hexagon by hexagon, shown at most at the rate of a screen: a
// refresh after each of the thousands of hexagons of a large dual would cost more than
// drawing them.
constexpr double kRefreshInterval = 1.0 / 60;

// The face faces the viewer when its mean point does; hexagons test the 32-bit sum of
// their six y values, N-gons the mean. The fill's centre is the mean point.
bool FrontFill(const PixelMapping& toPixel, const DualFace& face, PendingFill& fill) {
  if (face.Count == 0) return false;
  double m[3] = {0, 0, 0};
  float ySum = 0;
  for (int c = 0; c < face.Count; ++c) {
    for (int r = 0; r < 3; ++r) m[r] += face.Corners[c][r];
    ySum += face.Corners[c][1];
  }
  for (double& v : m) v /= face.Count;
  const bool front = face.Count == 6 ? ySum > 0 : m[1] > 0;
  if (!front) return false;
  fill.Count = face.Count;
  for (int r = 0; r < 3; ++r) fill.Centre[r] = m[r];
  for (int c = 0; c < face.Count; ++c) fill.Corner[c] = toPixel(face.Corners[c][0], face.Corners[c][2]);
  return true;
}

void WriteDualFace(DomeOutput& out, const DualFace& face, bool lastLine) {
  ScenePoint corners[6];
  for (int c = 0; c < face.Count; ++c) corners[c] = {face.Corners[c][0], face.Corners[c][1], face.Corners[c][2]};
  out.AddScenePolygon(corners, face.Count, lastLine);
}

// N-gons in vertex order, then hexagons: the scene lines of every face when the pass
// writes them, and the fills of those that look at the viewer.
std::vector<PendingFill> WorkOutDual(const DomeState& st, DomeOutput& out, const Pass& pass) {
  std::vector<PendingFill> fills;
  const bool onePoint = LatticeOfOnePoint(st);
  const bool turned = pass.Turned;
  const double angle = pass.Angle;
  const std::vector<int> order = NgonRecordOrder(st);
  const int v0 = st.PolyVertexCount;
  const int hexagons = HexagonCount(st);
  const PixelMapping toPixel(st);
  fills.reserve(static_cast<std::size_t>(v0 + hexagons / 2 + 16));
  PendingFill fill;
  for (int v = 1; v <= v0; ++v) {
    const DualFace face = NgonFace(st, order, v, turned, angle);
    if (pass.Scene) WriteDualFace(out, face, onePoint && v == v0);
    if (FrontFill(toPixel, face, fill)) fills.push_back(fill);
  }
  // Hexagon h goes round the ((h − 1) mod (P − 3) + 1)-th non-corner point of its face.
  std::vector<char> onEdge;
  for (const std::string& point : st.ModelPoints)
    if (point.size() >= 8 && point[6] != 'S') onEdge.push_back(point[6] == 'A');
  for (int h = 1; h <= hexagons; ++h) {
    // Pushing a corner onto the sphere keeps the sign of its y: a hexagon whose six
    // corners lie behind cannot face the viewer.
    if (!pass.Scene && !turned && HexagonBehind(st, h)) continue;
    const DualFace face = HexagonFace(st, h, turned, angle);
    if (pass.Scene) WriteDualFace(out, face, h == hexagons);
    if (!FrontFill(toPixel, face, fill)) continue;
    const std::size_t k = onEdge.empty() ? 0 : static_cast<std::size_t>(h - 1) % onEdge.size();
    fill.NearEdge = k < onEdge.size() && onEdge[k];
    fills.push_back(fill);
  }
  if (!pass.EveryOccurrence) MarkCoveredFills(fills);
  return fills;
}

// The dual lets no events run: the tint is read once for the picture.
void Paint(Canvas& canvas, const FaceShading& shading, const PendingFill& fill) {
  canvas.SetFillColour(shading.Colour(fill.Centre[0], fill.Centre[1], fill.Centre[2]));
  canvas.FillPolygonPx(fill.Corner.data(), fill.Count);
}

// The clock is read after every hexagon while hexagons are slow, and after up to this many
// while they come many to a screen frame.
constexpr int kMostHexagonsBetweenReadings = 32;

}  // namespace

void DrawDualDome(DomeState& st, Canvas& canvas, Window& win, DomeOutput& out, const DomeDrawOptions& options) {
  canvas.ClearCanvas();
  win.SetCaption(kCaptionStep7);
  win.RefreshWindow();
  Pass pass;
  pass.Fill = true;
  // Decided once, as the sequencer decided when it opened the file.
  pass.Scene = out.SceneWanted();
  pass.EveryOccurrence = options.FillEveryOccurrence;
  const std::vector<PendingFill> fills = WorkOutDual(st, out, pass);
  double shown = win.MonotonicSeconds();
  const FaceShading shading(st, win.Checked("mnuColor"));
  int sinceReading = 0, between = 1;
  double read = shown;
  for (const PendingFill& fill : fills) {
    if (fill.Covered) continue;
    Paint(canvas, shading, fill);
    if (fill.Count != 6 || ++sinceReading < between) continue;
    sinceReading = 0;
    // The picture builds up hexagon by hexagon.
    const double now = win.MonotonicSeconds();
    between = now - read < kRefreshInterval / 4 ? std::min(2 * between, kMostHexagonsBetweenReadings) : 1;
    read = now;
    if (now - shown >= kRefreshInterval) {
      canvas.RefreshCanvas();
      shown = now;
    }
  }
  canvas.RefreshCanvas();
  if (win.Checked("mnuBmp")) out.SavePicture(canvas);
  if (pass.Scene) out.CloseScene();
  if (st.GifMode == 1) DrawDualFrames(st, canvas, win, out, options);
}

void DrawDualFrames(DomeState& st, Canvas& canvas, Window& win, DomeOutput& out, const DomeDrawOptions& options) {
  DrawAnimationFrames(st, canvas, win, out, options, kFramePrefix, [&](const Pass& pass) {
    canvas.ClearCanvas();
    const FaceShading shading(st, win.Checked("mnuColor"));
    for (const PendingFill& fill : WorkOutDual(st, out, pass))
      if (!fill.Covered) Paint(canvas, shading, fill);
  });
}
