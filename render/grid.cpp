// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/grid.h"

#include <algorithm>
#include <string>

#include "geometry/lattice.h"
#include "geometry/record_text.h"
#include "render/face_corners.h"

namespace {

// Draws the triangular lattice grid on the faces that look at the viewer, with the polyhedron's
// edges in red on top. SetGridFaceRanges must first store which faces each of the three line
// families covers; DrawLatticeGrid then draws family after family. DrawFamily gets the ends of a
// line once in lattice coordinates from EndsOf and carries them to each face through OnFace.
constexpr Rgb kGridColour = MakeRgb(200, 200, 0);
constexpr Rgb kEdgeColour = MakeRgb(255, 0, 0);

// Real numbers, since a line may meet a face edge between lattice points.
struct LatticePoint {
  double S = 0, T = 0;
};
struct LineEnds {
  LatticePoint P, Q;
};

// Names what stays equal to k along a line: S + T, S or T.
enum class Family { Sum, S, T };

// The two ends of line k of a family, on the edges of the model face
// (corners S1 = (0, 0), S2 = (a, b), S3 = (−b, a + b)).
LineEnds EndsOf(const DomeState& st, Family family, int k) {
  const double a = st.LatticeA, b = st.LatticeB, t = st.Density;
  // The S and T families round their computed ends to 32 bits; Sum keeps doubles.
  const auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  switch (family) {
    case Family::Sum: {
      LineEnds e{{k * a / (a + b), k * b / (a + b)}, {}};
      if (k <= a) e.Q = {-b * k / a, (a + b) * k / a};
      else e.Q = {(k * (a + b) - t) / b, (t - a * k) / b};
      return e;
    }
    case Family::S: {
      // Negative k starts on edge S1S3, the rest on S1S2. With b = 0 there is no negative k, so
      // the division by b is not reached.
      LineEnds e{{static_cast<double>(k), k < 0 ? f(-(a + b) * k / b) : f(b * k / a)}, {}};
      e.Q = {static_cast<double>(k), f((t - a * k) / (a + b))};
      return e;
    }
    case Family::T:
    default: {
      LineEnds e{{f(-b * k / (a + b)), static_cast<double>(k)}, {}};
      if (k < b) e.Q = {f(a * k / b), static_cast<double>(k)};
      else e.Q = {f((t - (a + b) * k) / a), static_cast<double>(k)};
      return e;
    }
  }
}

// A face of the grid: its three vertices, and whether it looks away from the viewer.
struct GridFace {
  std::array<int, 3> V;
  bool TurnedAway;
};

GridFace FrameOf(const DomeState& st, int f) {
  const std::array<int, 3> v = FaceCorners(st, f);
  const double ySum = static_cast<double>(st.ViewVertices(2, v[0])) + st.ViewVertices(2, v[1]) +
                      st.ViewVertices(2, v[2]);
  // Strict, so a face seen edge-on still gets its lines.
  return {v, ySum < 0};
}

// The point of face frame v with real lattice coordinates p, as (x, z).
std::array<double, 2> OnFace(const DomeState& st, const std::array<int, 3>& v, LatticePoint p) {
  const double u1 = BarycentricCoordinate(st, p.S, p.T, 1);
  const double u2 = BarycentricCoordinate(st, p.S, p.T, 2);
  const double u3 = BarycentricCoordinate(st, p.S, p.T, 3);
  const double t = st.Density;
  const auto at = [&](int row) {
    return (u1 * st.ViewVertices(row, v[0]) + u2 * st.ViewVertices(row, v[1]) + u3 * st.ViewVertices(row, v[2])) / t;
  };
  return {at(1), at(3)};
}

void DrawFamily(const DomeState& st, Canvas& canvas, Family family, int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, static_cast<int>(st.PolyFaceCount));
  // A range such as 1 to 0 is how a family is switched off.
  if (first > last) return;
  const int a = st.LatticeA, b = st.LatticeB;
  // S runs from −b at corner S3 to a at S2, while T and S + T run from 0 to a + b: for a = 2, b =
  // 1, −1 to 2 and 0 to 3.
  const int kFrom = family == Family::S ? -b : 0;
  const int kTo = family == Family::S ? a : a + b;

  std::vector<GridFace> frames;
  for (int f = first; f <= last; ++f) frames.push_back(FrameOf(st, f));

  for (int k = kFrom; k <= kTo; ++k) {
    const LineEnds ends = EndsOf(st, family, k);
    for (const GridFace& frame : frames) {
      if (frame.TurnedAway) continue;
      const auto p = OnFace(st, frame.V, ends.P);
      const auto q = OnFace(st, frame.V, ends.Q);
      canvas.DrawLine(p[0], p[1], q[0], q[1], kGridColour);
    }
  }
}

}  // namespace

void SetGridFaceRanges(DomeState& st, int step) {
  const std::int16_t model = st.ModelFace;
  if (step == 3) {
    st.SumLinesFirst = st.SumLinesLast = st.SLinesFirst = st.SLinesLast = st.TLinesFirst = st.TLinesLast = model;
  } else if (step == 4 || step == 5) {
    st.SumLinesFirst = st.SLinesFirst = st.TLinesFirst = 1;
    st.SumLinesLast = st.SLinesLast = st.TLinesLast = st.PolyFaceCount;
  } else if (step == 2) {
    if (model < 1 || model > st.FaceVertices.Size()) return;
    const std::size_t found = st.FaceVertices(model).find(VertexText(st.ModelTopVertex));
    // One-based, with 0 for not found. Starts 1, 4 and 7 choose S, T and Sum; any other leaves the
    // ranges as they were.
    const std::size_t pos = found == std::string::npos ? 0 : found + 1;
    if (pos != 1 && pos != 4 && pos != 7) return;
    // All three families are emptied first, then one is given the model face.
    st.SumLinesFirst = st.SLinesFirst = st.TLinesFirst = 1;
    st.SumLinesLast = st.SLinesLast = st.TLinesLast = 0;
    if (pos == 1) st.SLinesFirst = st.SLinesLast = model;
    else if (pos == 4) st.TLinesFirst = st.TLinesLast = model;
    else st.SumLinesFirst = st.SumLinesLast = model;
  }
}

void DrawFrontEdges(DomeState& st, Canvas& canvas) {
  st.EdgeColorText = std::to_string(kEdgeColour);
  for (int k = 1; k <= st.PolyFaceCount; ++k) {
    const std::array<int, 3> v = FaceCorners(st, k);
    if (FaceMeanDepth(st, v) < 0) continue;
    for (int i = 0; i < 3; ++i) {
      // The remainder closes the triangle from the third corner back to the first.
      const int from = v[i], to = v[(i + 1) % 3];
      canvas.DrawLine(st.ViewVertices(1, from), st.ViewVertices(3, from), st.ViewVertices(1, to),
                      st.ViewVertices(3, to), kEdgeColour);
    }
  }
}

void DrawLatticeGrid(DomeState& st, Canvas& canvas) {
  const bool step3or4 = StepSelected(st, 3) || StepSelected(st, 4);
  canvas.ClearCanvas();
  if (st.StepOn(4) != 0) DrawFrontEdges(st, canvas);
  DrawFamily(st, canvas, Family::Sum, st.SumLinesFirst, st.SumLinesLast);
  if (step3or4) {
    // Grid lines cross the edges, so the edges are drawn again after each family; the refresh
    // shows the grid growing family by family.
    DrawFrontEdges(st, canvas);
    canvas.RefreshCanvas();
  }
  DrawFamily(st, canvas, Family::S, st.SLinesFirst, st.SLinesLast);
  if (step3or4) {
    DrawFrontEdges(st, canvas);
    canvas.RefreshCanvas();
  }
  DrawFamily(st, canvas, Family::T, st.TLinesFirst, st.TLinesLast);
  DrawFrontEdges(st, canvas);
  canvas.RefreshCanvas();
}
