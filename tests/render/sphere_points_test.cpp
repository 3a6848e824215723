// SPDX-License-Identifier: GPL-3.0-or-later
// The points of the faces on the sphere, their pixels, the centroids of the small
// triangles and the front hexagons of the dual, worked out many at a time, against a plain
// reckoning written here point by point: the same bits for every point of every face of
// every dome from a = 1 to 33, at the preset view, unturned, and turned as the frames turn.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/lattice.h"
#include "render/dome_points.h"
#include "render/dome_tables.h"
#include "render/dome_test_state.h"
#include "render/sphere_points.h"
#include "render/view.h"
#include "support/fake_window.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Q = (u1·C1 + u2·C2 + u3·C3) ÷ T, Ck the vertex Vk for uk ≥ 0 and the neighbour's unfolded
// corner otherwise; turned by angle about the axis (Rodrigues); R·Q ÷ |Q|.
std::array<double, 3> PlainPoint(const DomeState& st, const FaceFrame& frame, int s, int t, bool turned, double angle) {
  int u[3];
  for (int k = 0; k < 3; ++k) u[k] = BarycentricCoordinate(st, s, t, k + 1);
  double q[3];
  for (int r = 0; r < 3; ++r) {
    double sum = 0;
    for (int k = 0; k < 3; ++k) sum += u[k] * double(u[k] >= 0 ? frame.V[k][r] : frame.Unfolded[k][r]);
    q[r] = sum / st.Density;
  }
  if (turned) {
    const double kx = st.AxisX, ky = st.AxisY, kz = st.AxisZ, c = std::cos(angle), sn = std::sin(angle);
    const double p = (q[0] * kx + q[1] * ky + q[2] * kz) * (1.0 - std::cos(angle));
    const double x = q[0], y = q[1], z = q[2];
    q[0] = (z * ky - y * kz) * sn + (kx * p + x * c);
    q[1] = (x * kz - z * kx) * sn + (ky * p + y * c);
    q[2] = (y * kx - x * ky) * sn + (kz * p + z * c);
  }
  const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
  if (length == 0) return {q[0], q[1], q[2]};
  const double R = st.Circumradius;
  return {R * q[0] / length, R * q[1] / length, R * q[2] / length};
}

// A dual corner on the sphere as 32-bit floats.
std::array<float, 3> PlainOnSphere(double radius, const double* c) {
  const float length = static_cast<float>(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
  if (length == 0) return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])};
  return {static_cast<float>(c[0] * radius / length), static_cast<float>(c[1] * radius / length),
          static_cast<float>(c[2] * radius / length)};
}

struct Counted {
  int Checked = 0, Unlike = 0;
  void Check(bool same) {
    ++Checked;
    Unlike += !same;
  }
};

// Every face of the dome, for the view as it stands and turned by angle when turned.
void CompareFaces(DomeState& st, bool turned, double angle, Counted& points, Counted& pixels, Counted& centres,
                  Counted& hexagons) {
  DomeTables& tab = DomeTablesOf(st);
  const FaceTriangles& shape = *tab.Shape;
  const DomeLattice& lat = shape.Lattice;
  const int n = static_cast<int>(lat.PointS.size());
  Pass pass;
  pass.Turned = turned;
  pass.Angle = angle;
  const FrameTurn turn(st, pass);
  const PixelMapping toPixel(st);
  const double* const weight[3] = {shape.WeightOf[0].data(), shape.WeightOf[1].data(), shape.WeightOf[2].data()};
  const int* const entry[3] = {shape.EntryPoint[0].data(), shape.EntryPoint[1].data(), shape.EntryPoint[2].data()};
  std::vector<double> x(n), y(n), z(n), centre(3 * static_cast<std::size_t>(lat.EntryCount));
  std::vector<PixelPoint> pixel(n);
  for (int f = 1; f <= st.PolyFaceCount; ++f) {
    const FaceFrame frame = ReadFaceFrame(st, f);
    ASSERT_TRUE(frame.Valid);
    const bool front = FacePointsOntoSphere(frame, weight, n, st.Density, turn, st.Circumradius, x.data(), y.data(), z.data());
    PixelsOf(toPixel, x.data(), z.data(), n, pixel.data());
    bool plainFront = false;
    std::vector<std::array<double, 3>> plain(n);
    for (int i = 0; i < n; ++i) {
      plain[i] = PlainPoint(st, frame, lat.PointS[i], lat.PointT[i], turned, angle);
      plainFront = plainFront || plain[i][1] > 0;
      points.Check(SameBits(x[i], plain[i][0]) && SameBits(y[i], plain[i][1]) && SameBits(z[i], plain[i][2]));
      const PixelPoint p = WorldToPixel(st, plain[i][0], plain[i][2]);
      pixels.Check(pixel[i].X == p.X && pixel[i].Y == p.Y);
    }
    points.Check(front == plainFront);

    CentroidsOf(entry, lat.EntryCount, n, x.data(), y.data(), z.data(), centre.data());
    for (int j = 0; j < lat.EntryCount; ++j) {
      const auto& e = lat.EntryPoints[j];
      bool same = true;
      for (int r = 0; r < 3; ++r)
        same = same && SameBits(centre[3 * j + r], (plain[e[0]][r] + plain[e[1]][r] + plain[e[2]][r]) / 3);
      centres.Check(same);
    }

    // The entries six by six as the hexagons' corners: the front ones in order, their mean
    // points and pixels; what the vector unit leaves is the caller's.
    const int count = lat.EntryCount / 6;
    std::vector<PendingFill> fills;
    std::vector<int> which;
    const int done = FrontHexagonsOf(st.Circumradius, toPixel, centre.data(), count, fills, which);
    hexagons.Check(done % 4 == 0 && done <= count && which.size() == fills.size());
    std::size_t next = 0;
    for (int h = 0; h < done; ++h) {
      const double* corner = centre.data() + 18 * h;
      std::array<std::array<float, 3>, 6> on{};
      double mean[3] = {0, 0, 0};
      float ySum = 0;
      for (int c = 0; c < 6; ++c) {
        on[c] = PlainOnSphere(st.Circumradius, corner + 3 * c);
        for (int r = 0; r < 3; ++r) mean[r] += on[c][r];
        ySum += on[c][1];
      }
      if (!(ySum > 0)) continue;
      const bool listed = next < which.size() && which[next] == h;
      hexagons.Check(listed);
      if (!listed) continue;
      const PendingFill& fill = fills[next++];
      bool same = fill.Count == 6;
      for (int r = 0; r < 3; ++r) same = same && SameBits(fill.Centre[r], mean[r] / 6);
      for (int c = 0; c < 6; ++c) {
        const PixelPoint p = WorldToPixel(st, on[c][0], on[c][2]);
        same = same && fill.Corner[c].X == p.X && fill.Corner[c].Y == p.Y;
      }
      hexagons.Check(same);
    }
    hexagons.Check(next == which.size());
  }
}

struct Lattice {
  int N, A, B;
};

TEST(SpherePoints, EveryFaceOfEveryDomeAsThePlainReckoning) {
  std::vector<Lattice> domes;
  for (int n = 3; n <= 5; ++n)
    for (int a = 1; a <= 33; ++a)
      for (int b : {0, 1, 3, a})
        if (b <= a && (b != a || a % 6 == 1)) domes.push_back({n, a, b});
  Counted points, pixels, centres, hexagons;
  for (const Lattice& d : domes) {
    for (int view = 0; view < 2; ++view) {
      SCOPED_TRACE(std::to_string(d.N) + " " + std::to_string(d.A) + " " + std::to_string(d.B) + " view " +
                   std::to_string(view));
      DomeState st;
      FakeWindow win;
      BuildDome(st, win, d.N, d.A, d.B, view == 1);
      if (d.A + d.B < 2) continue;  // the polyhedron's own faces: no lattice points
      CompareFaces(st, false, 0, points, pixels, centres, hexagons);
      // Turned as the frames of the animation turn, every few degrees.
      if (d.A % 4 == 1 || d.A == 33)
        for (double degrees : {1.0, 37.0, 181.0, 299.0})
          CompareFaces(st, true, degrees * 3.141592653589793 / 180, points, pixels, centres, hexagons);
    }
  }
  EXPECT_EQ(points.Unlike, 0) << "of " << points.Checked;
  EXPECT_EQ(pixels.Unlike, 0) << "of " << pixels.Checked;
  EXPECT_EQ(centres.Unlike, 0) << "of " << centres.Checked;
  EXPECT_EQ(hexagons.Unlike, 0) << "of " << hexagons.Checked;
  EXPECT_GT(points.Checked, 1000000);
  EXPECT_GT(hexagons.Checked, 100000);
}

// Points exactly at the edge of the picture and beyond the quick rounding's range are
// mapped as the one-at-a-time mapping maps them, halves to even.
TEST(SpherePoints, PixelsOfTiesAndFarPoints) {
  DomeState st;
  FakeWindow win;
  BuildDome(st, win, 4, 2, 0, false);
  const PixelMapping toPixel(st);
  const double span = double(st.WorldRight) - double(st.WorldLeft);
  std::vector<double> x, z;
  for (int k = -8; k <= 8; ++k) {
    // Half a pixel either side of whole pixels, and far out.
    x.push_back(st.WorldLeft + (k + 0.5) * span / st.CanvasWidth);
    z.push_back(st.WorldBottom + (k - 0.5) * span / st.CanvasWidth);
  }
  for (double far : {1e12, -1e12, 1e300, -1e300, std::nan("")}) {
    x.push_back(far);
    z.push_back(0.25);
  }
  std::vector<PixelPoint> pixel(x.size());
  PixelsOf(toPixel, x.data(), z.data(), static_cast<int>(x.size()), pixel.data());
  for (std::size_t i = 0; i < x.size(); ++i) {
    SCOPED_TRACE(i);
    const bool near = std::fabs(x[i]) < 1e6;
    const PixelPoint p = near ? WorldToPixel(st, x[i], z[i]) : toPixel(x[i], z[i]);
    EXPECT_EQ(pixel[i].X, p.X);
    EXPECT_EQ(pixel[i].Y, p.Y);
  }
}

}  // namespace
