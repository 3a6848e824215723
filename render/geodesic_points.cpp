// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/geodesic_points.h"

#include <cmath>
#include <vector>

#include "geometry/lattice.h"
#include "render/face_corners.h"

namespace {

// Picks the face and top vertex that the later grid steps build on, and draws the lattice points
// of all faces with rays out to the sphere. Both use the turned vertices, where y points to the
// viewer and x and z span the picture.
constexpr Rgb kDotColour = MakeRgb(60, 60, 60);
constexpr Rgb kRayColour = MakeRgb(180, 180, 180);

}  // namespace

void ChooseModelFace(DomeState& st) {
  double best = -100;
  // Downward with a strict test: of two faces equally near, the higher number stays.
  for (int k = st.PolyFaceCount; k >= 1; --k) {
    const std::array<int, 3> v = FaceCorners(st, k);
    const double m = (static_cast<double>(st.ViewVertices(2, v[0])) + st.ViewVertices(2, v[1]) +
                      st.ViewVertices(2, v[2])) / 3.0;
    if (m > best) {
      best = m;
      st.ModelFace = static_cast<std::int16_t>(k);
    }
  }
  // With no face to choose, the number may be out of range, and FaceCorners must not be asked for
  // it.
  if (st.ModelFace < 1 || st.ModelFace > st.PolyFaceCount) return;
  double top = -100;
  for (int v : FaceCorners(st, st.ModelFace)) {
    // Of two equally high corners, the first in the face text stays.
    if (st.ViewVertices(3, v) > top) {
      top = st.ViewVertices(3, v);
      st.ModelTopVertex = static_cast<std::int16_t>(v);
    }
  }
}

void DrawGeodesicPoints(const DomeState& st, Canvas& canvas) {
  // The weights of every point of the model face, read once.
  std::vector<std::array<double, 3>> weights;
  const std::size_t points = st.Lattice ? st.Lattice->Points.size() : 0;
  weights.reserve(points);
  // Stops at the shorter of the stored lattice and ModelPointCount.
  for (std::size_t j = 0; j < points && static_cast<int>(j) < st.ModelPointCount; ++j) {
    const int s = st.Lattice->Points[j].S, t = st.Lattice->Points[j].T;
    weights.push_back({static_cast<double>(BarycentricCoordinate(st, s, t, 1)),
                       static_cast<double>(BarycentricCoordinate(st, s, t, 2)),
                       static_cast<double>(BarycentricCoordinate(st, s, t, 3))});
  }
  const double density = st.Density;
  const double radius = st.Circumradius;

  for (int k = 1; k <= st.PolyFaceCount; ++k) {
    const std::array<int, 3> v = FaceCorners(st, k);
    for (const auto& u : weights) {
      double x[3];
      for (int r = 0; r < 3; ++r) {
        // The weights are scaled by Density: (Density, 0, 0) gives the first corner itself.
        x[r] = (u[0] * st.ViewVertices(r + 1, v[0]) + u[1] * st.ViewVertices(r + 1, v[1]) +
                u[2] * st.ViewVertices(r + 1, v[2])) / density;
      }
      const double length = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
      canvas.PlotPoint(x[0], x[2], kDotColour);
      // Points are plotted on every face, but rays just on the viewer's side; the length test
      // keeps the division below from meeting zero.
      if (x[1] > 0 && length > 0) {
        canvas.DrawLine(x[0], x[2], radius * x[0] / length, radius * x[2] / length, kRayColour);
      }
    }
  }
  // One refresh after all faces shows the points together.
  canvas.RefreshCanvas();
}
