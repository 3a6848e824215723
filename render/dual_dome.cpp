#include "render/dual_dome.h"

#include <algorithm>
#include <string>
#include <vector>

#include "render/animation_frames.h"
#include "render/covered_fills.h"
#include "render/dome_tables.h"
#include "render/dual_faces.h"
#include "render/shades_ahead.h"
#include "render/shading.h"
#include "render/view.h"

namespace {

const char* const kCaptionStep7 = "Etude et visualisation des dômes géodésiques : étape finale n° 7";
const char* const kFramePrefix = "GéoDualWik";
// The picture builds up hexagon by hexagon, shown at most at the rate of a screen: a
// refresh after each of the thousands of hexagons of a large dual would cost more than
// drawing them.
constexpr double kRefreshInterval = 1.0 / 60;
// About what a piece of hexagons takes a helper: how long it is given to finish one.
constexpr double kPieceSeconds = 50e-6;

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

}  // namespace

// The hexagons of a picture that may face the viewer, their corners copied from the
// record, worked out by the helpers in pieces: their corners on the sphere, and whether
// and where they are filled.
struct HexagonJobs {
  static constexpr std::size_t kPiece = 256;
  double R = 0;
  PixelMapping ToPixel;
  std::vector<std::array<std::array<double, 3>, 6>> Raw;
  std::vector<int> Number;  // h
  std::vector<PendingFill> Fill;
  std::vector<char> Front;

  void Work(std::size_t k) {
    DualFace face;
    face.Count = 6;
    for (int c = 0; c < 6; ++c) face.Corners[c] = DualCornerOnSphere(R, Raw[k][c][0], Raw[k][c][1], Raw[k][c][2]);
    Front[k] = FrontFill(ToPixel, face, Fill[k]);
    if (Front[k]) Fill[k].Mix = PolygonMix(Fill[k]);  // for the covered ones, found after
  }
};

namespace {

// The hexagons of the picture in order, each piece taken from the helpers when ready and
// worked out here otherwise; edge tells which come round a point on an edge of a face.
void FrontHexagons(DomeState& st, const std::vector<char>& onEdge, std::vector<PendingFill>& fills) {
  DomeTables& tab = DomeTablesOf(st);
  TaskTeam& team = PictureTeam(st);
  const PixelMapping toPixel(st);
  if (ShadesAhead::Free(tab.LastHexagons)) {
    tab.LastHexagons->R = st.Circumradius;
    tab.LastHexagons->ToPixel = toPixel;
  } else {
    tab.LastHexagons = std::make_shared<HexagonJobs>(HexagonJobs{st.Circumradius, toPixel, {}, {}, {}, {}});
  }
  const std::shared_ptr<HexagonJobs> jobs = tab.LastHexagons;
  jobs->Raw.clear();
  jobs->Number.clear();
  const int hexagons = HexagonCount(st);
  if (st.HexagonVertices.Size1() != 3 || st.HexagonVertices.Size2() != 6) return;
  for (int h = 1; h <= hexagons; ++h) {
    // Pushing a corner onto the sphere keeps the sign of its y: a hexagon whose six
    // corners lie behind cannot face the viewer.
    if (HexagonBehind(st, h)) continue;
    // x, y, z of corners 1 to 6 lie side by side in the table.
    std::array<std::array<double, 3>, 6> raw;
    const double* from = &st.HexagonVertices(1, 1, h);
    for (int c = 0; c < 6; ++c) std::copy(from + 3 * c, from + 3 * c + 3, raw[c].data());
    jobs->Raw.push_back(raw);
    jobs->Number.push_back(h);
  }
  const std::size_t count = jobs->Raw.size();
  jobs->Fill.resize(count);
  jobs->Front.resize(count);
  const int pieces = static_cast<int>((count + HexagonJobs::kPiece - 1) / HexagonJobs::kPiece);
  auto offer = std::make_shared<TaskTeam::Offer>(pieces, [jobs](int i) {
    const std::size_t end = std::min(jobs->Raw.size(), (static_cast<std::size_t>(i) + 1) * HexagonJobs::kPiece);
    for (std::size_t k = static_cast<std::size_t>(i) * HexagonJobs::kPiece; k < end; ++k) jobs->Work(k);
  });
  team.Post(offer);
  HexagonJobs own{jobs->R, toPixel, {}, {}, {}, {}};
  for (int i = 0; i < pieces; ++i) {
    while (!offer->Done(i) && offer->TakeUpTo(i)) {
    }
    const bool ready = offer->DoneSoon(i, kPieceSeconds);
    const std::size_t end = std::min(count, (static_cast<std::size_t>(i) + 1) * HexagonJobs::kPiece);
    for (std::size_t k = static_cast<std::size_t>(i) * HexagonJobs::kPiece; k < end; ++k) {
      PendingFill fill;
      bool front;
      if (ready) {
        fill = jobs->Fill[k];
        front = jobs->Front[k] != 0;
      } else {
        DualFace face;
        face.Count = 6;
        for (int c = 0; c < 6; ++c)
          face.Corners[c] = DualCornerOnSphere(jobs->R, jobs->Raw[k][c][0], jobs->Raw[k][c][1], jobs->Raw[k][c][2]);
        front = FrontFill(toPixel, face, fill);
      }
      if (!front) continue;
      const int h = jobs->Number[k];
      const std::size_t at = onEdge.empty() ? 0 : static_cast<std::size_t>(h - 1) % onEdge.size();
      fill.NearEdge = at < onEdge.size() && onEdge[at];
      fills.push_back(fill);
    }
  }
  team.Withdraw(offer);
}

// N-gons in vertex order, then hexagons: the scene lines of every face when the pass
// writes them, and the fills of those that look at the viewer.
std::vector<PendingFill> WorkOutDual(DomeState& st, DomeOutput& out, const Pass& pass) {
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
  if (!pass.Scene && !turned) {
    FrontHexagons(st, onEdge, fills);
    return fills;
  }
  for (int h = 1; h <= hexagons; ++h) {
    const DualFace face = HexagonFace(st, h, turned, angle);
    if (pass.Scene) WriteDualFace(out, face, h == hexagons);
    if (!FrontFill(toPixel, face, fill)) continue;
    const std::size_t k = onEdge.empty() ? 0 : static_cast<std::size_t>(h - 1) % onEdge.size();
    fill.NearEdge = k < onEdge.size() && onEdge[k];
    fills.push_back(fill);
  }
  return fills;
}

// The shades are worked out ahead by the helpers while the fills covered by later ones are
// found. The dual lets no events run: the tint is read once for the picture.
class DualShades {
 public:
  DualShades(DomeState& st, const Window& win, std::vector<PendingFill>& fills, const Pass& pass)
      : tint_(st, win.Checked("mnuColor")),
        shades_(DomeTablesOf(st), PictureTeam(st), tint_, fills.size(), [&fills](std::size_t k) { return fills[k].Centre; }) {
    if (!pass.EveryOccurrence) MarkCoveredFills(fills);
  }
  void Paint(Canvas& canvas, const std::vector<PendingFill>& fills, std::size_t k) {
    canvas.SetFillColour(shades_.Colour(k, tint_));
    canvas.FillPolygonPx(fills[k].Corner.data(), fills[k].Count);
  }

 private:
  FaceShading tint_;
  ShadesAhead shades_;
};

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
  std::vector<PendingFill> fills = WorkOutDual(st, out, pass);
  double shown = win.MonotonicSeconds();
  DualShades shades(st, win, fills, pass);
  int sinceReading = 0, between = 1;
  double read = shown;
  for (std::size_t k = 0; k < fills.size(); ++k) {
    const PendingFill& fill = fills[k];
    if (fill.Covered) continue;
    shades.Paint(canvas, fills, k);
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
    std::vector<PendingFill> fills = WorkOutDual(st, out, pass);
    DualShades shades(st, win, fills, pass);
    for (std::size_t k = 0; k < fills.size(); ++k)
      if (!fills[k].Covered) shades.Paint(canvas, fills, k);
  });
}
