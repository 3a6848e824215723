#include "render/dual_dome.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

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

// A face that looks at the viewer, ready to be filled.
struct DualFill {
  PixelPoint Corner[6];
  int Count = 0;
  double Mean[3] = {0, 0, 0};
  bool NearEdge = false;  // a hexagon about a point on an edge of the face
  bool Covered = false;   // a later fill paints exactly the same pixels
};

// The face faces the viewer when its mean point does; hexagons test the 32-bit sum of
// their six y values, N-gons the mean.
bool FrontFill(const DomeState& st, const DualFace& face, DualFill& fill) {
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
  for (int r = 0; r < 3; ++r) fill.Mean[r] = m[r];
  for (int c = 0; c < face.Count; ++c) fill.Corner[c] = WorldToPixel(st, face.Corners[c][0], face.Corners[c][2]);
  return true;
}

// A hexagon about a lattice point on an edge of a face comes once from each of the two
// faces. Where both copies give the same pixel hexagon, turned the same way round, the
// later fill paints every pixel of the earlier one, which is then left out.
void MarkCoveredFills(std::vector<DualFill>& fills) {
  struct Key {
    std::int64_t P[6] = {0, 0, 0, 0, 0, 0};
    bool operator==(const Key&) const = default;
    bool operator<(const Key& o) const { return std::lexicographical_compare(P, P + 6, o.P, o.P + 6); }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::size_t h = 0;
      for (std::int64_t v : k.P) h = h * 1000003 ^ std::hash<std::int64_t>()(v);
      return h;
    }
  };
  std::unordered_set<Key, KeyHash> later;
  later.reserve(fills.size());
  for (auto it = fills.rbegin(); it != fills.rend(); ++it) {
    if (!it->NearEdge) continue;
    Key best;
    for (int r = 0; r < 6; ++r) {
      Key k;
      for (int c = 0; c < 6; ++c) {
        const PixelPoint p = it->Corner[(r + c) % 6];
        k.P[c] = (static_cast<std::int64_t>(p.X) << 32) + static_cast<std::uint32_t>(p.Y);
      }
      if (r == 0 || k < best) best = k;
    }
    if (!later.insert(best).second) it->Covered = true;
  }
}

void WriteDualFace(DomeState& st, const DualFace& face, bool lastLine) {
  ScenePoint corners[6];
  for (int c = 0; c < face.Count; ++c) corners[c] = {face.Corners[c][0], face.Corners[c][1], face.Corners[c][2]};
  WriteScenePolygon(st, corners, face.Count, lastLine);
}

// N-gons in vertex order, then hexagons: the scene lines of every face when wanted, and the
// fills of those that look at the viewer.
std::vector<DualFill> WorkOutDual(DomeState& st, bool scene, bool turned, double angle, bool everyOccurrence) {
  std::vector<DualFill> fills;
  const bool onePoint = st.LatticeA + st.LatticeB < 2;
  const std::vector<int> order = NgonRecordOrder(st);
  const int v0 = st.PolyVertexCount;
  const int hexagons = HexagonCount(st);
  fills.reserve(static_cast<std::size_t>(v0 + hexagons / 2 + 16));
  DualFill fill;
  for (int v = 1; v <= v0; ++v) {
    const DualFace face = NgonFace(st, order, v, turned, angle);
    if (scene) WriteDualFace(st, face, onePoint && v == v0);
    if (FrontFill(st, face, fill)) fills.push_back(fill);
  }
  // Hexagon h goes round the ((h − 1) mod (P − 3) + 1)-th non-corner point of its face.
  std::vector<char> onEdge;
  for (const std::string& point : st.ModelPoints)
    if (point.size() >= 8 && point[6] != 'S') onEdge.push_back(point[6] == 'A');
  for (int h = 1; h <= hexagons; ++h) {
    const DualFace face = HexagonFace(st, h, turned, angle);
    if (scene) WriteDualFace(st, face, h == hexagons);
    if (!FrontFill(st, face, fill)) continue;
    const std::size_t k = onEdge.empty() ? 0 : static_cast<std::size_t>(h - 1) % onEdge.size();
    fill.NearEdge = k < onEdge.size() && onEdge[k];
    fills.push_back(fill);
  }
  if (!everyOccurrence) MarkCoveredFills(fills);
  return fills;
}

void Paint(const DomeState& st, Canvas& canvas, const Window& win, const DualFill& fill) {
  canvas.SetFillColour(ComputeFaceColour(st, win, fill.Mean[0], fill.Mean[1], fill.Mean[2]));
  canvas.FillPolygonPx(fill.Corner, fill.Count);
}

}  // namespace

void DrawDualDome(DomeState& st, Canvas& canvas, Window& win) { DrawDualDome(st, canvas, win, {}); }

void DrawDualDome(DomeState& st, Canvas& canvas, Window& win, const DomeDrawOptions& options) {
  canvas.ClearCanvas();
  win.SetCaption(kCaptionStep7);
  win.RefreshWindow();
  // Decided once, as the sequencer decided when it opened the file.
  const bool scene = SceneFileWanted(st, win);
  const std::vector<DualFill> fills = WorkOutDual(st, scene, false, 0, options.FillEveryOccurrence);
  double shown = win.MonotonicSeconds();
  for (const DualFill& fill : fills) {
    if (fill.Covered) continue;
    Paint(st, canvas, win, fill);
    if (fill.Count != 6) continue;
    // The picture builds up hexagon by hexagon.
    const double now = win.MonotonicSeconds();
    if (now - shown >= kRefreshInterval) {
      canvas.RefreshCanvas();
      shown = now;
    }
  }
  canvas.RefreshCanvas();
  if (win.Checked("mnuBmp")) SaveDomeBmp(st, canvas, win);
  if (scene) CloseSceneFile(st, win);
  if (st.GifMode == 1) DrawDualFrames(st, canvas, win, options);
}

void DrawDualFrames(DomeState& st, Canvas& canvas, Window& win) { DrawDualFrames(st, canvas, win, {}); }

void DrawDualFrames(DomeState& st, Canvas& canvas, Window& win, const DomeDrawOptions& options) {
  // Degrees 1, 3, ..., 71: the loop bound of 71.9 stops it after the 36th frame.
  for (int degrees = 1; degrees <= 71; degrees += 2) {
    const double angle = double(st.PiValue) * degrees / 180;
    canvas.ClearCanvas();
    for (const DualFill& fill : WorkOutDual(st, false, true, angle, options.FillEveryOccurrence))
      if (!fill.Covered) Paint(st, canvas, win, fill);
    canvas.RefreshCanvas();
    SaveAnimationFrame(st, canvas, win, kFramePrefix, degrees);
  }
  win.SetNormalPointer();
}
