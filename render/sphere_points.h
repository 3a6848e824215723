// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The points of a face carried onto the sphere, their pixels, the centroids of the small
// triangles and the front hexagons of the dual, many at a time: coordinate by coordinate,
// four points in the lanes of the processor's vector unit where it has one. Every lane
// does the sums, products, quotients and roots of the one-at-a-time code in the same
// order, so every value is the same to the last bit.

#include <array>
#include <cmath>
#include <vector>

#include "core/dome_state.h"
#include "render/covered_fills.h"
#include "render/dome_pass.h"
#include "render/dome_points.h"
#include "render/view.h"

// The turn of the frames about the preset axis, its cosine and sine taken once.
struct FrameTurn {
  bool On = false;
  double Kx = 0, Ky = 0, Kz = 0, C = 1, S = 0, OneLessC = 0;

  FrameTurn() = default;
  FrameTurn(const DomeState& st, const Pass& pass) : On(pass.Turned) {
    if (!On) return;
    Kx = st.AxisX; Ky = st.AxisY; Kz = st.AxisZ;
    C = std::cos(pass.Angle);
    S = std::sin(pass.Angle);
    OneLessC = 1.0 - std::cos(pass.Angle);
  }
  // TurnAboutAxis, term for term.
  Vec3 operator()(const Vec3& v) const {
    const double x = v[0], y = v[1], z = v[2];
    const double p = (x * Kx + y * Ky + z * Kz) * OneLessC;
    return {(z * Ky - y * Kz) * S + (Kx * p + x * C), (x * Kz - z * Kx) * S + (Ky * p + y * C),
            (y * Kx - x * Ky) * S + (Kz * p + z * C)};
  }
};

// Points 0 .. count − 1 of a face, point i of weights u[0][i], u[1][i], u[2][i] (whole
// numbers): CarryWithWeights, the turn when it is on, then PushOntoSphere, into x, y, z.
// True when some point has y > 0.
bool FacePointsOntoSphere(const FaceFrame& frame, const double* const u[3], int count, double density,
                          const FrameTurn& turn, double radius, double* x, double* y, double* z);

// pixel[i] = toPixel(x[i], z[i]) for i < count.
void PixelsOf(const PixelMapping& toPixel, const double* x, const double* z, int count, PixelPoint* pixel);

// Centroid of the points e[0][j], e[1][j], e[2][j] (each below points) for j < count, into
// centre[3j .. 3j + 2]: (S1 + S2 + S3) ÷ 3 coordinate by coordinate, as Centroid.
void CentroidsOf(const int* const e[3], int count, int points, const double* x, const double* y, const double* z,
                 double* centre);

// Of the hexagons 0 .. count − 1 of block (x, y, z of corners 1 to 6, hexagon after
// hexagon), those that face the viewer, in order, each corner pushed onto the sphere as
// 32-bit floats and tested as FrontDualFill tests them: their fills (the count, the mean
// point and the corners' pixels of FrontDualFill) appended to fills, their numbers in the
// block to which. Returns how many hexagons it went through from the first, a multiple of
// four (none without the vector unit): the rest are the caller's.
int FrontHexagonsOf(double radius, const PixelMapping& toPixel, const double* block, int count,
                    std::vector<PendingFill>& fills, std::vector<int>& which);
