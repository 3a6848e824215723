#include "render/dual_dome.h"

#include "output/picture_files.h"
#include "output/scene_file.h"
#include "render/dual_faces.h"
#include "render/shading.h"
#include "render/step1.h"

namespace {

const char* const kCaptionStep7 = "Etude et visualisation des dômes géodésiques : étape finale n° 7";
const char* const kFramePrefix = "GéoDualWik";
// The picture builds up hexagon by hexagon, shown at most at the rate of a screen: a
// refresh after each of the thousands of hexagons of a large dual would cost more than
// drawing them.
constexpr double kRefreshInterval = 1.0 / 60;

// Fills the face when its mean point faces the viewer; hexagons test the 32-bit sum of
// their six y values, N-gons the mean. Returns whether it was filled.
bool FillDualFace(const DomeState& st, Canvas& canvas, const Window& win, const DualFace& face) {
  if (face.Count == 0) return false;
  double mx = 0, my = 0, mz = 0;
  float ySum = 0;
  for (int c = 0; c < face.Count; ++c) {
    const auto& p = face.Corners[c];
    mx += p[0];
    my += p[1];
    mz += p[2];
    ySum += p[1];
  }
  mx /= face.Count;
  my /= face.Count;
  mz /= face.Count;
  const bool front = face.Count == 6 ? ySum > 0 : my > 0;
  if (!front) return false;
  PixelPoint px[6];
  for (int c = 0; c < face.Count; ++c) px[c] = WorldToPixel(st, face.Corners[c][0], face.Corners[c][2]);
  canvas.SetFillColour(ComputeFaceColour(st, win, mx, my, mz));
  canvas.FillPolygonPx(px, face.Count);
  return true;
}

void WriteDualFace(DomeState& st, const DualFace& face, bool lastLine) {
  ScenePoint corners[6];
  for (int c = 0; c < face.Count; ++c) corners[c] = {face.Corners[c][0], face.Corners[c][1], face.Corners[c][2]};
  WriteScenePolygon(st, corners, face.Count, lastLine);
}

}  // namespace

void DrawDualDome(DomeState& st, Canvas& canvas, Window& win) {
  canvas.ClearCanvas();
  win.SetCaption(kCaptionStep7);
  win.RefreshWindow();
  // Decided once, as the sequencer decided when it opened the file.
  const bool scene = SceneFileWanted(st, win);
  const bool onePoint = st.LatticeA + st.LatticeB < 2;

  const std::vector<int> order = NgonRecordOrder(st);
  const int v0 = st.PolyVertexCount;
  for (int v = 1; v <= v0; ++v) {
    const DualFace face = NgonFace(st, order, v, false, 0);
    if (scene) WriteDualFace(st, face, onePoint && v == v0);
    FillDualFace(st, canvas, win, face);
  }
  const int hexagons = HexagonCount(st);
  double shown = win.MonotonicSeconds();
  for (int h = 1; h <= hexagons; ++h) {
    const DualFace face = HexagonFace(st, h, false, 0);
    if (scene) WriteDualFace(st, face, h == hexagons);
    if (FillDualFace(st, canvas, win, face)) {
      const double now = win.MonotonicSeconds();
      if (now - shown >= kRefreshInterval) {
        canvas.RefreshCanvas();
        shown = now;
      }
    }
  }
  canvas.RefreshCanvas();
  if (win.Checked("mnuBmp")) SaveDomeBmp(st, canvas, win);
  if (scene) CloseSceneFile(st, win);
  if (st.GifMode == 1) DrawDualFrames(st, canvas, win);
}

void DrawDualFrames(DomeState& st, Canvas& canvas, Window& win) {
  // Degrees 1, 3, ..., 71: the loop bound of 71.9 stops it after the 36th frame.
  for (int degrees = 1; degrees <= 71; degrees += 2) {
    const double angle = double(st.PiValue) * degrees / 180;
    canvas.ClearCanvas();
    const std::vector<int> order = NgonRecordOrder(st);
    for (int v = 1; v <= st.PolyVertexCount; ++v) FillDualFace(st, canvas, win, NgonFace(st, order, v, true, angle));
    const int hexagons = HexagonCount(st);
    for (int h = 1; h <= hexagons; ++h) FillDualFace(st, canvas, win, HexagonFace(st, h, true, angle));
    canvas.RefreshCanvas();
    SaveAnimationFrame(st, canvas, win, kFramePrefix, degrees);
  }
  win.SetNormalPointer();
}
