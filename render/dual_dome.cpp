// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/dual_dome.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/animation_frames.h"
#include "render/covered_fills.h"
#include "render/dome_tables.h"
#include "render/dual_faces.h"
#include "render/frame_crew.h"
#include "render/frame_picture.h"
#include "render/shades_ahead.h"
#include "render/shading.h"
#include "render/view.h"

namespace {

const char* const kCaptionStep7 = "Etude et visualisation des dômes géodésiques : étape finale n° 7";
// The picture builds up hexagon by hexagon, shown at most at the rate of a screen: a
// refresh after each of the thousands of hexagons of a large dual would cost more than
// drawing them.
constexpr double kRefreshInterval = 1.0 / 60;

void WriteDualFace(DomeOutput& out, const DualFace& face, bool lastLine) {
  ScenePoint corners[6];
  for (int c = 0; c < face.Count; ++c) corners[c] = {face.Corners[c][0], face.Corners[c][1], face.Corners[c][2]};
  out.AddScenePolygon(corners, face.Count, lastLine);
}

// The front hexagons of the picture in order, face by face: those the helpers worked out
// with the corner tables when the tables still hold what they worked from, the others
// worked out here.
void FrontHexagons(DomeState& st, const std::vector<char>& onEdge, std::vector<PendingFill>& fills) {
  if (st.HexagonVertices.Size1() != 3 || st.HexagonVertices.Size2() != 6) return;
  DomeTables& tab = DomeTablesOf(st);
  const PixelMapping toPixel(st);
  const double radius = st.Circumradius;
  const int hexagons = HexagonCount(st);
  const int perFace = std::max(0, st.ModelPointCount - 3);
  if (perFace == 0) return;
  for (int first = 1, f = 1; first <= hexagons; first += perFace, ++f) {
    const int count = std::min(perFace, hexagons - first + 1);
    const double* block = &st.HexagonVertices(1, 1, first);
    if (const auto* ahead = HexagonsWorkedAhead(tab, f, block, count, radius, toPixel, onEdge))
      fills.insert(fills.end(), ahead->begin(), ahead->end());
    else
      FrontHexagonFills(radius, toPixel, block, first, count, onEdge, fills);
  }
}

// N-gons in vertex order: the scene lines of every face when out is given and the pass
// writes them, and the fills of those that look at the viewer.
void NgonFills(const DomeState& st, DomeOutput* out, const Pass& pass, std::vector<PendingFill>& fills) {
  const bool onePoint = LatticeOfOnePoint(st);
  const std::vector<int> order = NgonRecordOrder(st);
  const int v0 = st.PolyVertexCount;
  const PixelMapping toPixel(st);
  fills.reserve(static_cast<std::size_t>(v0 + HexagonCount(st) / 2 + 16));
  PendingFill fill;
  for (int v = 1; v <= v0; ++v) {
    const DualFace face = NgonFace(st, order, v, pass.Turned, pass.Angle);
    if (pass.Scene && out) WriteDualFace(*out, face, onePoint && v == v0);
    if (FrontDualFill(toPixel, face, fill)) fills.push_back(fill);
  }
}

// Then the hexagons, one after another.
void HexagonFills(const DomeState& st, DomeOutput* out, const Pass& pass, const std::vector<char>& onEdge,
                  std::vector<PendingFill>& fills) {
  const int hexagons = HexagonCount(st);
  const PixelMapping toPixel(st);
  PendingFill fill;
  for (int h = 1; h <= hexagons; ++h) {
    const DualFace face = HexagonFace(st, h, pass.Turned, pass.Angle);
    if (pass.Scene && out) WriteDualFace(*out, face, h == hexagons);
    if (!FrontDualFill(toPixel, face, fill)) continue;
    fill.NearEdge = HexagonNearEdge(onEdge, h);
    fills.push_back(fill);
  }
}

// N-gons in vertex order, then hexagons: the scene lines of every face when the pass
// writes them, and the fills of those that look at the viewer.
std::vector<PendingFill> WorkOutDual(DomeState& st, DomeOutput& out, const Pass& pass) {
  std::vector<PendingFill> fills;
  NgonFills(st, &out, pass, fills);
  const std::vector<char> onEdge = HexagonsNearEdge(st);
  if (!pass.Scene && !pass.Turned) {
    FrontHexagons(st, onEdge, fills);
    return fills;
  }
  HexagonFills(st, &out, pass, onEdge, fills);
  return fills;
}

// The shades are worked out ahead by the helpers while the fills covered by later ones are
// found. The dual lets no events run: the tint is read once for the picture.
class DualShades {
 public:
  DualShades(DomeState& st, std::vector<PendingFill>& fills, const Pass& pass)
      : tint_(st, InColour(st.Drawing)),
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

void DrawDualDome(DomeState& st, Canvas& canvas, RunHost& host, DomeOutput& out, const DomeDrawOptions& options) {
  canvas.ClearCanvas();
  host.SetCaption(kCaptionStep7);
  host.RefreshWindow();
  Pass pass;
  pass.Fill = true;
  // Decided once, as the sequencer decided when it opened the file.
  pass.Scene = out.SceneWanted();
  pass.EveryOccurrence = options.FillEveryOccurrence;
  std::vector<PendingFill> fills = WorkOutDual(st, out, pass);
  double shown = host.MonotonicSeconds();
  DualShades shades(st, fills, pass);
  int sinceReading = 0, between = 1;
  double read = shown;
  for (std::size_t k = 0; k < fills.size(); ++k) {
    const PendingFill& fill = fills[k];
    if (fill.Covered) continue;
    shades.Paint(canvas, fills, k);
    if (fill.Count != 6 || ++sinceReading < between) continue;
    sinceReading = 0;
    // The picture builds up hexagon by hexagon.
    const double now = host.MonotonicSeconds();
    between = now - read < kRefreshInterval / 4 ? std::min(2 * between, kMostHexagonsBetweenReadings) : 1;
    read = now;
    if (now - shown >= kRefreshInterval) {
      canvas.ShowProgress();
      shown = now;
    }
  }
  canvas.RefreshCanvas();
  if (options.PictureFiles && st.Drawing.Files.Picture) out.SavePicture(canvas);
  if (pass.Scene) out.CloseScene();
  if (options.PictureFiles && st.GifMode == 1) DrawDualFrames(st, canvas, host, out, options);
}

namespace {

// What the turned faces of the dual are worked out from, copied from the record when the
// frames start; the frame crew reads this copy, never the record.
DomeState DualSourceOf(const DomeState& st) {
  DomeState s;
  s.FacesPerVertex = st.FacesPerVertex;
  s.PolyVertexCount = st.PolyVertexCount;
  s.PolyFaceCount = st.PolyFaceCount;
  s.ModelPointCount = st.ModelPointCount;
  s.LatticeA = st.LatticeA;
  s.LatticeB = st.LatticeB;
  s.Circumradius = st.Circumradius;
  s.AxisX = st.AxisX;
  s.AxisY = st.AxisY;
  s.AxisZ = st.AxisZ;
  s.WorldLeft = st.WorldLeft;
  s.WorldRight = st.WorldRight;
  s.WorldTop = st.WorldTop;
  s.WorldBottom = st.WorldBottom;
  s.CanvasWidth = st.CanvasWidth;
  s.CanvasHeight = st.CanvasHeight;
  s.VertexFaces = st.VertexFaces;
  s.NgonVertices = st.NgonVertices;
  s.ViewVertices = st.ViewVertices;
  s.HexagonVertices = st.HexagonVertices;
  s.Lattice = st.Lattice;
  return s;
}

bool SameDualSource(const DomeState& s, const DomeState& st) {
  return s.FacesPerVertex == st.FacesPerVertex && s.PolyVertexCount == st.PolyVertexCount &&
         s.PolyFaceCount == st.PolyFaceCount && s.ModelPointCount == st.ModelPointCount && s.LatticeA == st.LatticeA &&
         s.LatticeB == st.LatticeB && s.Circumradius == st.Circumradius && s.AxisX == st.AxisX && s.AxisY == st.AxisY &&
         s.AxisZ == st.AxisZ && s.WorldLeft == st.WorldLeft && s.WorldRight == st.WorldRight &&
         s.WorldTop == st.WorldTop && s.WorldBottom == st.WorldBottom && s.CanvasWidth == st.CanvasWidth &&
         s.CanvasHeight == st.CanvasHeight && s.Lattice == st.Lattice && s.VertexFaces == st.VertexFaces &&
         s.NgonVertices == st.NgonVertices && s.ViewVertices == st.ViewVertices &&
         s.HexagonVertices == st.HexagonVertices;
}

// One frame of the dual worked out ahead: its front faces, those a later one covers, and
// their shades in the tint in force when the frame was offered.
struct AheadDualFrame {
  Pass Frame;
  std::optional<FaceShading> Shading;
  std::vector<PendingFill> Fills;
  std::vector<Rgb> Colour;
  FramePicture Whole;

  void WorkOut(const DomeState& source, const std::vector<char>& onEdge) {
    Fills.clear();
    NgonFills(source, nullptr, Frame, Fills);
    HexagonFills(source, nullptr, Frame, onEdge, Fills);
    if (!Frame.EveryOccurrence) MarkCoveredFills(Fills);
    Colour.resize(Fills.size());
    for (std::size_t k = 0; k < Fills.size(); ++k) {
      const PendingFill& fill = Fills[k];
      Colour[k] = fill.Covered ? Rgb{} : Shading->Colour(fill.Centre[0], fill.Centre[1], fill.Centre[2]);
    }
    if (!Whole.Begin()) return;
    for (std::size_t k = 0; k < Fills.size(); ++k)
      if (!Whole.Fill(Fills[k], Colour[k])) return;
    Whole.Pictured = true;
  }
};

// The frames of the dual, a few ahead of the one painted worked out by the frame crew.
class DualFramesAhead {
 public:
  DualFramesAhead(const DomeState& st, const DomeDrawOptions& options, int helpers)
      : source_(DualSourceOf(st)), onEdge_(HexagonsNearEdge(source_)), options_(options), lead_(helpers + 1),
        slots_(static_cast<std::size_t>(lead_) + 1),
        crew_(helpers, kAnimationFrames, [this](int i) { Slot(i).WorkOut(source_, onEdge_); }) {}

  // Paints frame i as the plain frame would; false, nothing painted, when the record no
  // longer holds what the frames are worked out from.
  bool Paint(const DomeState& st, Canvas& canvas, const Pass& pass, int i) {
    crew_.Claim(i);
    OfferUpTo(st, canvas, std::min(i + lead_, kAnimationFrames - 1));
    const FaceShading tint(st, InColour(st.Drawing));
    if (!SameDualSource(source_, st) || !crew_.Await(i)) return false;
    AheadDualFrame& frame = Slot(i);
    if (frame.Frame.Angle != pass.Angle || frame.Frame.EveryOccurrence != pass.EveryOccurrence) return false;
    const bool ready = tint.InColour() == frame.Shading->InColour();
    if (ready && frame.Whole.Ready(canvas) && canvas.PutPicture(frame.Whole.Picture)) return true;
    for (std::size_t k = 0; k < frame.Fills.size(); ++k) {
      const PendingFill& fill = frame.Fills[k];
      if (fill.Covered) continue;
      canvas.SetFillColour(ready ? frame.Colour[k] : tint.Colour(fill.Centre[0], fill.Centre[1], fill.Centre[2]));
      canvas.FillPolygonPx(fill.Corner.data(), fill.Count);
    }
    return true;
  }

 private:
  AheadDualFrame& Slot(int i) { return slots_[static_cast<std::size_t>(i) % slots_.size()]; }
  void OfferUpTo(const DomeState& st, const Canvas& canvas, int last) {
    for (int i = crew_.Offered(); i <= last; i = crew_.Offered()) {
      AheadDualFrame& frame = Slot(i);
      frame.Frame = AnimationFramePass(st, options_, i);
      frame.Shading.emplace(st, InColour(st.Drawing));
      frame.Whole.Offer(canvas);
      crew_.Offer(i);
    }
  }

  const DomeState source_;
  const std::vector<char> onEdge_;
  const DomeDrawOptions options_;
  const int lead_;
  std::vector<AheadDualFrame> slots_;
  FrameCrew crew_;  // ends before the slots go
};

}  // namespace

void DrawDualFrames(DomeState& st, Canvas& canvas, RunHost& host, DomeOutput& out, const DomeDrawOptions& options) {
  const int helpers = FrameCrew::Helpers(st.Drawing.Files.Gif);
  std::unique_ptr<DualFramesAhead> ahead;
  if (!options.FillEveryOccurrence && helpers > 0) {
    ahead = std::make_unique<DualFramesAhead>(st, options, helpers);
  }
  DrawAnimationFrames(st, canvas, host, out, options, DomeShape::Dual, [&](const Pass& pass, int frame) {
    canvas.ClearCanvas();
    if (ahead && ahead->Paint(st, canvas, pass, frame)) return;
    std::vector<PendingFill> fills = WorkOutDual(st, out, pass);
    DualShades shades(st, fills, pass);
    for (std::size_t k = 0; k < fills.size(); ++k)
      if (!fills[k].Covered) shades.Paint(canvas, fills, k);
  });
}
