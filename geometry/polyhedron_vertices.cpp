// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry/polyhedron.h"

#include <array>
#include <cmath>

namespace {

// Unscaled vertices in numbering order; the drawing stores them as floats.
struct Coord {
  double x, y, z;
};

std::array<Coord, 12> IcosahedronVertices(double phi) {
  return {{{1, phi, 0}, {phi, 0, 1}, {0, 1, phi}, {-1, phi, 0}, {phi, 0, -1}, {0, -1, phi},
           {1, -phi, 0}, {-phi, 0, 1}, {0, 1, -phi}, {-1, -phi, 0}, {-phi, 0, -1}, {0, -1, -phi}}};
}

constexpr std::array<Coord, 4> kTetrahedron{{{1, 1, 1}, {-1, 1, -1}, {1, -1, -1}, {-1, -1, 1}}};
constexpr std::array<Coord, 6> kOctahedron{{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, -1}, {0, -1, 0}}};

}  // namespace

void BuildPolyhedronVertices(DomeState& st) {
  const int n = st.FacesPerVertex;
  if (n < 3 || n > 5) return;

  // The animation frames draw everything at 6/13 of the size; the ratio is taken in floats.
  double scale = 1;
  if (st.GifMode == 1) scale = static_cast<float>(6) / static_cast<float>(13);

  const std::array<Coord, 12> ico = IcosahedronVertices(st.Phi);
  const Coord* unscaled = n == 3 ? kTetrahedron.data() : n == 4 ? kOctahedron.data() : ico.data();
  const int v0 = n == 3 ? 4 : n == 4 ? 6 : 12;
  if (st.BaseVertices.Rows() != 3 || st.BaseVertices.Cols() != v0) st.BaseVertices.Resize(3, v0);

  for (int v = 1; v <= v0; ++v) {
    st.BaseVertices(1, v) = static_cast<float>(unscaled[v - 1].x);
    st.BaseVertices(2, v) = static_cast<float>(unscaled[v - 1].y);
    st.BaseVertices(3, v) = static_cast<float>(unscaled[v - 1].z);
  }

  auto lengthOf = [&st](int v) {
    const double x = st.BaseVertices(1, v), y = st.BaseVertices(2, v), z = st.BaseVertices(3, v);
    return std::sqrt(x * x + y * y + z * z);
  };

  if (n == 5) {
    // The icosahedron's vertices already lie at √(2 + φ).
    for (int v = 1; v <= v0; ++v)
      for (int r = 1; r <= 3; ++r) st.BaseVertices(r, v) = static_cast<float>(scale * st.BaseVertices(r, v));
  } else {
    // Tetrahedron and octahedron are blown up to the icosahedron's sphere, so that every
    // dome is drawn at the same size.
    const double r1 = lengthOf(1);
    const double r5 = std::sqrt(2 + static_cast<double>(st.Phi));
    for (int v = 1; v <= v0; ++v)
      for (int r = 1; r <= 3; ++r)
        st.BaseVertices(r, v) = static_cast<float>(scale * ((r5 * st.BaseVertices(r, v)) / r1));
  }

  st.Circumradius = static_cast<float>(lengthOf(1));
}

std::vector<std::array<double, 3>> PolyhedronVertexDirections(int facesPerVertex) {
  const std::array<Coord, 12> ico = IcosahedronVertices((1 + std::sqrt(5.0)) / 2);
  const Coord* unscaled = facesPerVertex == 3 ? kTetrahedron.data() : facesPerVertex == 4 ? kOctahedron.data() : ico.data();
  const int v0 = facesPerVertex == 3 ? 4 : facesPerVertex == 4 ? 6 : 12;
  std::vector<std::array<double, 3>> directions;
  for (int v = 0; v < v0; ++v) {
    const Coord& c = unscaled[v];
    const double r = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
    directions.push_back({c.x / r, c.y / r, c.z / r});
  }
  return directions;
}
