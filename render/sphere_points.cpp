// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/sphere_points.h"

#include <array>
#include <cstdint>

#include "render/dome_tables.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ORBELO_FOUR_POINTS 1
#endif

// The lanes below use additions, products, quotients and roots alone, each correctly
// rounded as its one-at-a-time counterpart; no fused product-sum is allowed here (the
// vector unit asked for has none), so none is formed behind the code's back.

namespace {

// Point i one at a time: CarryWithWeights, the turn, PushOntoSphere.
Vec3 OnePoint(const FaceFrame& frame, const double* const u[3], int i, double density, const FrameTurn& turn,
              double radius) {
  const std::array<int, 3> w{static_cast<int>(u[0][i]), static_cast<int>(u[1][i]), static_cast<int>(u[2][i])};
  Vec3 q = CarryWithWeights(frame, w, density);
  if (turn.On) q = turn(q);
  return PushOntoSphere(radius, q);
}

#if defined(ORBELO_FOUR_POINTS)

bool HasFourLanes() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// Whole numbers this far from 0 come through the rounding and the cut to int exactly.
constexpr double kQuickRange = 1073741824.0;  // 2^30

// The nearest whole numbers, halves to even, by adding and taking away 2^52 as the
// pixel mapping does; in range the lanes where that holds and the cut to int is exact.
[[gnu::target("avx2")]] inline __m256d FourNearest(__m256d v, __m256d& inRange) {
  const __m256d shift = _mm256_set1_pd(4503599627370496.0), zero = _mm256_setzero_pd();
  const __m256d up = _mm256_and_pd(_mm256_cmp_pd(v, zero, _CMP_GE_OQ), _mm256_cmp_pd(v, _mm256_set1_pd(kQuickRange), _CMP_LT_OQ));
  const __m256d down =
      _mm256_and_pd(_mm256_cmp_pd(v, zero, _CMP_LT_OQ), _mm256_cmp_pd(v, _mm256_set1_pd(-kQuickRange), _CMP_GT_OQ));
  inRange = _mm256_or_pd(up, down);
  return _mm256_blendv_pd(_mm256_add_pd(_mm256_sub_pd(v, shift), shift), _mm256_sub_pd(_mm256_add_pd(v, shift), shift), up);
}

// Four corners (x, z) in pixels, as toPixel maps each: the same quotients and products;
// the nearest whole number, halves to even, by adding and taking away 2^52 as toPixel
// does. A lane out of the quick range (none in a picture) is mapped by toPixel itself.
[[gnu::target("avx2")]] inline void FourPixels(const PixelMapping::Terms& m, const PixelMapping& toPixel, __m256d x,
                                               __m256d z, PixelPoint* out) {
  const __m256d px = _mm256_mul_pd(_mm256_div_pd(_mm256_sub_pd(x, _mm256_set1_pd(m.Left)), _mm256_set1_pd(m.SpanX)),
                                   _mm256_set1_pd(m.Width));
  const __m256d py = _mm256_sub_pd(
      _mm256_set1_pd(m.Height),
      _mm256_mul_pd(_mm256_div_pd(_mm256_sub_pd(z, _mm256_set1_pd(m.Bottom)), _mm256_set1_pd(m.SpanZ)),
                    _mm256_set1_pd(m.Height)));
  __m256d okX, okY;
  const __m128i ix = _mm256_cvttpd_epi32(FourNearest(px, okX));
  const __m128i iy = _mm256_cvttpd_epi32(FourNearest(py, okY));
  if (_mm256_movemask_pd(_mm256_and_pd(okX, okY)) == 15) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi32(ix, iy));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2), _mm_unpackhi_epi32(ix, iy));
    return;
  }
  alignas(32) double xs[4], zs[4];
  _mm256_store_pd(xs, x);
  _mm256_store_pd(zs, z);
  for (int l = 0; l < 4; ++l) out[l] = toPixel(xs[l], zs[l]);
}

[[gnu::target("avx2")]] int FourPointsAtATime(const FaceFrame& frame, const double* const u[3], int count,
                                              double density, const FrameTurn& turn, double radius, double* x,
                                              double* y, double* z, bool& front) {
  const __m256d zero = _mm256_setzero_pd();
  __m256d on[3][3], off[3][3];  // coordinate r of Vk and of Ck
  for (int k = 0; k < 3; ++k)
    for (int r = 0; r < 3; ++r) {
      on[k][r] = _mm256_set1_pd(double(frame.V[k][r]));
      off[k][r] = _mm256_set1_pd(double(frame.Unfolded[k][r]));
    }
  const __m256d dens = _mm256_set1_pd(density), rad = _mm256_set1_pd(radius);
  const __m256d kx = _mm256_set1_pd(turn.Kx), ky = _mm256_set1_pd(turn.Ky), kz = _mm256_set1_pd(turn.Kz);
  const __m256d c = _mm256_set1_pd(turn.C), s = _mm256_set1_pd(turn.S), oneLessC = _mm256_set1_pd(turn.OneLessC);
  __m256d up = zero;
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m256d w[3], own[3];
    for (int k = 0; k < 3; ++k) {
      w[k] = _mm256_loadu_pd(u[k] + i);
      own[k] = _mm256_cmp_pd(w[k], zero, _CMP_GE_OQ);
    }
    __m256d q[3];
    for (int r = 0; r < 3; ++r) {
      __m256d sum = zero;
      for (int k = 0; k < 3; ++k) sum = _mm256_add_pd(sum, _mm256_mul_pd(w[k], _mm256_blendv_pd(off[k][r], on[k][r], own[k])));
      q[r] = _mm256_div_pd(sum, dens);
    }
    if (turn.On) {
      const __m256d p = _mm256_mul_pd(
          _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(q[0], kx), _mm256_mul_pd(q[1], ky)), _mm256_mul_pd(q[2], kz)),
          oneLessC);
      const __m256d tx = _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(q[2], ky), _mm256_mul_pd(q[1], kz)), s),
                                       _mm256_add_pd(_mm256_mul_pd(kx, p), _mm256_mul_pd(q[0], c)));
      const __m256d ty = _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(q[0], kz), _mm256_mul_pd(q[2], kx)), s),
                                       _mm256_add_pd(_mm256_mul_pd(ky, p), _mm256_mul_pd(q[1], c)));
      const __m256d tz = _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(q[1], kx), _mm256_mul_pd(q[0], ky)), s),
                                       _mm256_add_pd(_mm256_mul_pd(kz, p), _mm256_mul_pd(q[2], c)));
      q[0] = tx; q[1] = ty; q[2] = tz;
    }
    const __m256d length = _mm256_sqrt_pd(
        _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(q[0], q[0]), _mm256_mul_pd(q[1], q[1])), _mm256_mul_pd(q[2], q[2])));
    const __m256d centre = _mm256_cmp_pd(length, zero, _CMP_EQ_OQ);
    __m256d p[3];
    for (int r = 0; r < 3; ++r) p[r] = _mm256_blendv_pd(_mm256_div_pd(_mm256_mul_pd(rad, q[r]), length), q[r], centre);
    _mm256_storeu_pd(x + i, p[0]);
    _mm256_storeu_pd(y + i, p[1]);
    _mm256_storeu_pd(z + i, p[2]);
    up = _mm256_or_pd(up, _mm256_cmp_pd(p[1], zero, _CMP_GT_OQ));
  }
  front = _mm256_movemask_pd(up) != 0;
  return i;
}

[[gnu::target("avx2")]] int FourMapsAtATime(const PixelMapping& toPixel, const double* x, const double* z, int count,
                                            PixelPoint* pixel) {
  const PixelMapping::Terms m = toPixel.Parts();
  int i = 0;
  for (; i + 4 <= count; i += 4) FourPixels(m, toPixel, _mm256_loadu_pd(x + i), _mm256_loadu_pd(z + i), pixel + i);
  return i;
}

// The points as quads (x, y, z, 0), four points at a time turned from rows into quads.
[[gnu::target("avx2")]] void Quads(const double* x, const double* y, const double* z, int points, double* quad) {
  const __m256d zero = _mm256_setzero_pd();
  int i = 0;
  for (; i + 4 <= points; i += 4) {
    const __m256d vx = _mm256_loadu_pd(x + i), vy = _mm256_loadu_pd(y + i), vz = _mm256_loadu_pd(z + i);
    const __m256d xy02 = _mm256_unpacklo_pd(vx, vy), xy13 = _mm256_unpackhi_pd(vx, vy);
    const __m256d z02 = _mm256_unpacklo_pd(vz, zero), z13 = _mm256_unpackhi_pd(vz, zero);
    _mm256_storeu_pd(quad + 4 * i, _mm256_permute2f128_pd(xy02, z02, 0x20));
    _mm256_storeu_pd(quad + 4 * i + 4, _mm256_permute2f128_pd(xy13, z13, 0x20));
    _mm256_storeu_pd(quad + 4 * i + 8, _mm256_permute2f128_pd(xy02, z02, 0x31));
    _mm256_storeu_pd(quad + 4 * i + 12, _mm256_permute2f128_pd(xy13, z13, 0x31));
  }
  for (; i < points; ++i) {
    quad[4 * i] = x[i];
    quad[4 * i + 1] = y[i];
    quad[4 * i + 2] = z[i];
    quad[4 * i + 3] = 0;
  }
}

// The sum S1 + S2 + S3 of entry j, its three coordinates in the lanes of one quad.
[[gnu::target("avx2")]] inline __m256d QuadSum(const int* const e[3], int j, const double* quad) {
  return _mm256_add_pd(_mm256_add_pd(_mm256_loadu_pd(quad + 4 * e[0][j]), _mm256_loadu_pd(quad + 4 * e[1][j])),
                       _mm256_loadu_pd(quad + 4 * e[2][j]));
}

// (S1 + S2 + S3) ÷ 3 of each entry: the sums of four entries, one quad each, packed into
// the twelve places their centroids take, and divided three lanes-full at a time.
[[gnu::target("avx2")]] int CentroidsByQuads(const int* const e[3], int count, const double* quad, double* centre) {
  const __m256d three = _mm256_set1_pd(3.0);
  int j = 0;
  for (; j + 4 <= count; j += 4) {
    const __m256d s0 = QuadSum(e, j, quad), s1 = QuadSum(e, j + 1, quad);
    const __m256d s2 = QuadSum(e, j + 2, quad), s3 = QuadSum(e, j + 3, quad);
    // (x0 y0 z0 x1), (y1 z1 x2 y2), (z2 x3 y3 z3)
    const __m256d a = _mm256_blend_pd(s0, _mm256_permute4x64_pd(s1, 0x00), 0x8);
    const __m256d b = _mm256_blend_pd(_mm256_permute4x64_pd(s1, 0x09), _mm256_permute4x64_pd(s2, 0x40), 0xC);
    const __m256d c = _mm256_blend_pd(_mm256_permute4x64_pd(s3, 0x90), _mm256_permute4x64_pd(s2, 0x02), 0x1);
    double* out = centre + 3 * j;
    _mm256_storeu_pd(out, _mm256_div_pd(a, three));
    _mm256_storeu_pd(out + 4, _mm256_div_pd(b, three));
    _mm256_storeu_pd(out + 8, _mm256_div_pd(c, three));
  }
  for (; j < count; ++j) {
    alignas(32) double mean[4];
    _mm256_store_pd(mean, _mm256_div_pd(QuadSum(e, j, quad), three));
    for (int r = 0; r < 3; ++r) centre[3 * j + r] = mean[r];
  }
  return count;
}

[[gnu::target("avx2")]] int FourCentroidsAtATime(const int* const e[3], int count, int points, const double* x,
                                                 const double* y, const double* z, double* centre) {
  thread_local std::vector<double> quad;
  quad.resize(4 * static_cast<std::size_t>(points));
  Quads(x, y, z, points, quad.data());
  return CentroidsByQuads(e, count, quad.data(), centre);
}

[[gnu::target("avx2")]] int FourHexagonsAtATime(double radius, const PixelMapping& toPixel, const double* block,
                                                int count, std::vector<PendingFill>& fills, std::vector<int>& which) {
  const PixelMapping::Terms m = toPixel.Parts();
  const __m256d zero = _mm256_setzero_pd(), rad = _mm256_set1_pd(radius), six = _mm256_set1_pd(6.0);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const double* b = block + 18 * i;
    // Corner c of the four hexagons, turned from rows into x, y, z; the last corner is read
    // from one place before, so as not to read past the block.
    __m256d v[6][3];
    for (int c = 0; c < 6; ++c) {
      __m256d row[4];
      for (int l = 0; l < 4; ++l)
        row[l] = c < 5 ? _mm256_loadu_pd(b + 18 * l + 3 * c)
                       : _mm256_permute4x64_pd(_mm256_loadu_pd(b + 18 * l + 3 * c - 1), 0x39);
      const __m256d xz01 = _mm256_unpacklo_pd(row[0], row[1]), y01 = _mm256_unpackhi_pd(row[0], row[1]);
      const __m256d xz23 = _mm256_unpacklo_pd(row[2], row[3]), y23 = _mm256_unpackhi_pd(row[2], row[3]);
      v[c][0] = _mm256_permute2f128_pd(xz01, xz23, 0x20);
      v[c][1] = _mm256_permute2f128_pd(y01, y23, 0x20);
      v[c][2] = _mm256_permute2f128_pd(xz01, xz23, 0x31);
    }
    // Pushing a corner onto the sphere keeps the sign of its y: a hexagon whose six corners
    // lie behind cannot face the viewer.
    __m256d behind = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    for (int c = 0; c < 6; ++c) behind = _mm256_and_pd(behind, _mm256_cmp_pd(v[c][1], zero, _CMP_LT_OQ));
    const int away = _mm256_movemask_pd(behind);
    if (away == 15) continue;
    __m256d mean[3] = {zero, zero, zero};
    __m128 ySum = _mm_setzero_ps();
    __m256d cornerX[6], cornerZ[6];
    for (int c = 0; c < 6; ++c) {
      const __m256d* p = v[c];
      const __m128 length = _mm256_cvtpd_ps(_mm256_sqrt_pd(
          _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(p[0], p[0]), _mm256_mul_pd(p[1], p[1])), _mm256_mul_pd(p[2], p[2]))));
      const __m256d wide = _mm256_cvtps_pd(length);
      const __m256d centre = _mm256_cmp_pd(wide, zero, _CMP_EQ_OQ);
      __m128 corner[3];
      for (int r = 0; r < 3; ++r)
        corner[r] = _mm256_cvtpd_ps(_mm256_blendv_pd(_mm256_div_pd(_mm256_mul_pd(p[r], rad), wide), p[r], centre));
      for (int r = 0; r < 3; ++r) mean[r] = _mm256_add_pd(mean[r], _mm256_cvtps_pd(corner[r]));
      ySum = _mm_add_ps(ySum, corner[1]);
      cornerX[c] = _mm256_cvtps_pd(corner[0]);
      cornerZ[c] = _mm256_cvtps_pd(corner[2]);
    }
    const int front = _mm_movemask_ps(_mm_cmpgt_ps(ySum, _mm_setzero_ps())) & ~away;
    if (front == 0) continue;
    alignas(32) double mx[4], my[4], mz[4];
    _mm256_store_pd(mx, _mm256_div_pd(mean[0], six));
    _mm256_store_pd(my, _mm256_div_pd(mean[1], six));
    _mm256_store_pd(mz, _mm256_div_pd(mean[2], six));
    PixelPoint pixel[6][4];
    for (int c = 0; c < 6; ++c) FourPixels(m, toPixel, cornerX[c], cornerZ[c], pixel[c]);
    for (int l = 0; l < 4; ++l) {
      if (!(front >> l & 1)) continue;
      PendingFill& fill = fills.emplace_back();
      fill.Count = 6;
      fill.Centre = {mx[l], my[l], mz[l]};
      for (int c = 0; c < 6; ++c) fill.Corner[c] = pixel[c][l];
      which.push_back(i + l);
    }
  }
  return i;
}

#endif

}  // namespace

bool FacePointsOntoSphere(const FaceFrame& frame, const double* const u[3], int count, double density,
                          const FrameTurn& turn, double radius, double* x, double* y, double* z) {
  int i = 0;
  bool front = false;
#if defined(ORBELO_FOUR_POINTS)
  if (HasFourLanes()) i = FourPointsAtATime(frame, u, count, density, turn, radius, x, y, z, front);
#endif
  for (; i < count; ++i) {
    const Vec3 p = OnePoint(frame, u, i, density, turn, radius);
    x[i] = p[0];
    y[i] = p[1];
    z[i] = p[2];
    front = front || p[1] > 0;
  }
  return front;
}

void PixelsOf(const PixelMapping& toPixel, const double* x, const double* z, int count, PixelPoint* pixel) {
  int i = 0;
#if defined(ORBELO_FOUR_POINTS)
  if (HasFourLanes()) i = FourMapsAtATime(toPixel, x, z, count, pixel);
#endif
  for (; i < count; ++i) pixel[i] = toPixel(x[i], z[i]);
}

void CentroidsOf(const int* const e[3], int count, int points, const double* x, const double* y, const double* z,
                 double* centre) {
  int j = 0;
#if defined(ORBELO_FOUR_POINTS)
  if (HasFourLanes()) j = FourCentroidsAtATime(e, count, points, x, y, z, centre);
#endif
  for (; j < count; ++j) {
    const Vec3 c = Centroid({x[e[0][j]], y[e[0][j]], z[e[0][j]]}, {x[e[1][j]], y[e[1][j]], z[e[1][j]]},
                            {x[e[2][j]], y[e[2][j]], z[e[2][j]]});
    for (int r = 0; r < 3; ++r) centre[3 * j + r] = c[r];
  }
}

int FrontHexagonsOf(double radius, const PixelMapping& toPixel, const double* block, int count,
                    std::vector<PendingFill>& fills, std::vector<int>& which) {
#if defined(ORBELO_FOUR_POINTS)
  if (HasFourLanes()) return FourHexagonsAtATime(radius, toPixel, block, count, fills, which);
#else
  (void)radius; (void)toPixel; (void)block; (void)count; (void)fills; (void)which;
#endif
  return 0;
}
