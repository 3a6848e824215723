// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/shading.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ORBELO_FOUR_LANES 1
#endif

#include "core/numbers.h"

namespace {

// Azimuth from +x toward +y and elevation toward +z, whole degrees.
struct LightAngles {
  int Azimuth, Elevation;
};
constexpr LightAngles kLights[4] = {{57, 33}, {180, -15}, {44, -25}, {0, 33}};

void SetLight(const DomeState& st, FixedTable<float, 3>& light, LightAngles angles) {
  const float alpha = static_cast<float>(angles.Azimuth * static_cast<double>(st.PiValue) / 180.0);
  const float eps = static_cast<float>(angles.Elevation * static_cast<double>(st.PiValue) / 180.0);
  const double ca = std::cos(static_cast<double>(alpha)), sa = std::sin(static_cast<double>(alpha));
  const double ce = std::cos(static_cast<double>(eps)), se = std::sin(static_cast<double>(eps));
  light(1) = static_cast<float>(ce * ca);
  light(2) = static_cast<float>(ce * sa);
  light(3) = static_cast<float>(se);
}

// Rises with slope 4 through 0 and flattens toward ±1. The fourth power as two products
// differs from the library's power by a few units in the last place at most; Shaded
// below says when that could reach a rounded channel.
double LuminanceCurve(double d, bool exactPower) {
  const double sign = d > 0 ? 1.0 : (d < 0 ? -1.0 : 0.0);
  const double y = std::fabs(d) - 1.0;
  const double square = y * y;
  return sign * (1.0 - (exactPower ? std::pow(y, 4) : square * square));
}

// A channel or luminance this close to a place where its rounding or its branch changes
// is worked out again with the library's power: the two powers lead to values far closer
// than this (below 1e-12 on the 0..255 scale).
constexpr double kNearTie = 1e-9;
// ⌊v⌋, by a cut toward zero where that is the floor (no call to the library).
double Floor(double v) {
  return v >= 0 && v < 4503599627370496.0 ? static_cast<double>(static_cast<std::int64_t>(v)) : std::floor(v);
}
bool NearHalf(double v) { return std::fabs(v - Floor(v) - 0.5) < kNearTie; }

// ⌊v⌋ as a whole number; for v ≥ 0, the cut toward zero is the floor, without a call.
int FloorOfPositive(double v) { return v >= 0 ? static_cast<int>(v) : static_cast<int>(std::floor(v)); }

// RoundHalfEven for the channels: adding and taking away 2^52 rounds to the nearest
// integer with halves to even, as the default rounding mode does.
int Channel(double v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  constexpr double kShift = 4503599627370496.0;  // 2^52
  return static_cast<int>((v + kShift) - kShift);
}

// The quick shade below works the three colour channels out with its own arccosine and
// powers, within kChannelError of the library's, and keeps the result only when no
// rounding and no choice on the way to the whole hue and saturation lies that close to a
// change; otherwise the library's functions decide.
//
// The arcsine of |z| ≤ 1/2 as z·p(z²), p of degree 6: the series asin z / z =
// Σ a_k w^k (a_0 = 1, a_k = a_(k−1)·(2k − 1)² / (2k·(2k + 1)), w = z² ≤ 1/4) taken to 60
// terms in exact fractions (the rest below 1e−35), written in Chebyshev polynomials of
// 8w − 1 and cut after the seventh: the terms cut have coefficients summing to 2.77e−10,
// and each |T_n| ≤ 1, so |p(w) − asin z / z| < 2.8e−10 (the coefficients' own rounding
// adds some 1e−16), and asin z is within 1.4e−10.
constexpr int kAsinTerms = 7;
struct AsinSeries {
  double A[kAsinTerms] = {1.0000000002453038,   0.1666665721387794,   0.07500591501960488, 0.044505242015329426,
                          0.031884142973420244, 0.014198827965636922, 0.03780636152096081};
};
constexpr AsinSeries kAsin;

// p(w), w = z²: asin z = z times it.
double AsinSeriesSum(double w) {
  double p = kAsin.A[kAsinTerms - 1];
  for (int k = kAsinTerms - 2; k >= 0; --k) p = p * w + kAsin.A[k];
  return p;
}

// The square roots of w[0..m), two at a time where the processor has them (each correctly
// rounded, as one at a time).
void RootsOf(const double* w, double* root, std::size_t m) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 2 <= m; i += 2) _mm_storeu_pd(root + i, _mm_sqrt_pd(_mm_loadu_pd(w + i)));
#endif
  for (; i < m; ++i) root[i] = std::sqrt(w[i]);
}

// The arccosine of c in [−1, 1] within 3e−10: of |c| ≤ 1/2 as π/2 − asin |c|, of
// |c| > 1/2 as 2 asin √((1 − |c|)/2), where 1 − |c|, its half and the root are exact or
// correctly rounded; then π less it for c < 0 (the series' error, at most doubled, and a
// few units in the last place). Without branches, so that a block of them goes together.
constexpr double kPi = 3.141592653589793;
constexpr double kHuge = std::numeric_limits<double>::max();
double ArcCosine(double c) {
  const double a = std::fabs(c);
  const bool far = a > 0.5;
  const double w = far ? (1 - a) * 0.5 : a * a;
  const double p = (far ? std::sqrt(w) : a) * AsinSeriesSum(w);
  const double ofAbs = far ? p + p : kPi / 2 - p;
  return c < 0 ? kPi - ofAbs : ofAbs;
}

// q^0.8 and q^0.6 for q in [2^−6, 1]: q is read in a table of 64 steps an octave, whose
// middles u have u^p from the library; with x = (q − u)/u, |x| ≤ 1/128, and
// (1 + x)^p = 1 + p·x + p(p−1)/2·x² + p(p−1)(p−2)/6·x³ + … leaves out terms falling by
// a factor below |x| from |C(p, 4)|·x⁴ ≤ 0.0336·2^−28: less than 1.3e−10 of u^p ≤ 1.008.
constexpr double kLeastPowerBase = 1.0 / 64;
constexpr int kStepBits = 6;
constexpr int kOctaves = 7;  // 2^−6 … 2^0, the last holding 1 itself

}  // namespace

struct ShadePowerTable {
  struct Step {
    double Middle, Inverse, Power08, Power06;
  };
  Step Steps[kOctaves << kStepBits];
  ShadePowerTable() {
    for (int i = 0; i < (kOctaves << kStepBits); ++i) {
      const double octave = std::ldexp(1.0, i / (1 << kStepBits) - (kOctaves - 1));
      const double u = octave * (1 + (2.0 * (i % (1 << kStepBits)) + 1) / (2 << kStepBits));
      Steps[i] = {u, 1 / u, std::pow(u, 0.8), std::pow(u, 0.6)};
    }
  }
};

namespace {

const ShadePowerTable& Powers() {
  static const ShadePowerTable table;
  return table;
}

// The step of q ≥ 2^−6 (and ≤ 1): its exponent and first six bits after the point.
int StepOf(double q) {
  std::uint64_t bits;
  std::memcpy(&bits, &q, sizeof bits);
  constexpr std::uint64_t kFirst = std::uint64_t{1023 - (kOctaves - 1)} << kStepBits;
  return static_cast<int>((bits >> (52 - kStepBits)) - kFirst);
}

double Binomial(double x, double p) {
  return 1 + x * (p + x * (p * (p - 1) / 2 + x * (p * (p - 1) * (p - 2) / 6)));
}

// How far the quick channels may lie from the library's, on the 0..255 scale. The cosines
// are the library path's own; the arccosine is within 3e−10, so q = (π − θ)/π within
// 1e−10 (π a 32-bit float near 3.14). For q and q' ≥ 2^−6 − 1e−9, |q^p − q'^p| ≤
// p·(2^−6 − 1e−9)^(p−1)·|q − q'|: below 2e−10 for p = 0.8 and 3.2e−10 for p = 0.6, the
// table adds 1.3e−10, and 249 times the worst, with the roundings, is below 1.2e−7; the
// blue channel, 75q², moves by at most 150·1e−10. The margin kept is well above that.
constexpr double kChannelError = 1.5e-6;
// Roundings of the hue and saturation arithmetic itself, in either path (values below 512).
constexpr double kArithmeticSlack = 1e-9;

// v's distance to the nearest whole number, for v ≥ 0 (anything else gives 0).
double ToWhole(double v) {
  if (!(v >= 0 && v < 4503599627370496.0)) return 0;
  const double f = v - static_cast<double>(static_cast<std::int64_t>(v));
  return std::min(f, 1 - f);
}

#if defined(ORBELO_FOUR_LANES)
// Four lanes at a time, with fused products in the series, where the processor has them;
// returns how many shares it has worked out (a multiple of four).
[[gnu::target("avx2,fma")]] std::size_t FourSharesAtATime(const double* c, double* q, std::size_t m, double ownPi,
                                                          double inversePi) {
  const __m256d one = _mm256_set1_pd(1.0), half = _mm256_set1_pd(0.5), pi = _mm256_set1_pd(kPi);
  const __m256d halfPi = _mm256_set1_pd(kPi / 2), sign = _mm256_set1_pd(-0.0);
  std::size_t i = 0;
  for (; i + 4 <= m; i += 4) {
    const __m256d x = _mm256_loadu_pd(c + i);
    const __m256d a = _mm256_andnot_pd(sign, _mm256_min_pd(_mm256_max_pd(x, _mm256_set1_pd(-1.0)), one));
    const __m256d far = _mm256_cmp_pd(a, half, _CMP_GT_OQ);
    const __m256d w = _mm256_blendv_pd(_mm256_mul_pd(a, a), _mm256_mul_pd(_mm256_sub_pd(one, a), half), far);
    __m256d sum = _mm256_set1_pd(kAsin.A[kAsinTerms - 1]);
    for (int k = kAsinTerms - 2; k >= 0; --k) sum = _mm256_fmadd_pd(sum, w, _mm256_set1_pd(kAsin.A[k]));
    const __m256d p = _mm256_mul_pd(_mm256_blendv_pd(a, _mm256_sqrt_pd(w), far), sum);
    const __m256d ofAbs = _mm256_blendv_pd(_mm256_sub_pd(halfPi, p), _mm256_add_pd(p, p), far);
    const __m256d theta =
        _mm256_blendv_pd(ofAbs, _mm256_sub_pd(pi, ofAbs), _mm256_cmp_pd(x, _mm256_setzero_pd(), _CMP_LT_OQ));
    _mm256_storeu_pd(q + i, _mm256_mul_pd(_mm256_sub_pd(_mm256_set1_pd(ownPi), theta), _mm256_set1_pd(inversePi)));
  }
  return i;
}

bool HasFourLanes() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
}

bool HasFourPlainLanes() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// The lengths and the four cosines of directions i < m (a multiple of four returned), four
// at a time: the products, sums, roots and quotients of one at a time in the same order,
// and no fused product-sum (the vector unit asked for has none).
[[gnu::target("avx2")]] std::size_t FourCosinesAtATime(const std::array<double, 3>* v, std::size_t m,
                                                       const double (*light)[3], double* length, double (*c)[64]) {
  std::size_t i = 0;
  for (; i + 4 <= m; i += 4) {
    const __m256d x = _mm256_set_pd(v[i + 3][0], v[i + 2][0], v[i + 1][0], v[i][0]);
    const __m256d y = _mm256_set_pd(v[i + 3][1], v[i + 2][1], v[i + 1][1], v[i][1]);
    const __m256d z = _mm256_set_pd(v[i + 3][2], v[i + 2][2], v[i + 1][2], v[i][2]);
    const __m256d n =
        _mm256_sqrt_pd(_mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(x, x), _mm256_mul_pd(y, y)), _mm256_mul_pd(z, z)));
    _mm256_storeu_pd(length + i, n);
    for (int k = 0; k < 4; ++k) {
      const __m256d dot = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(light[k][0]), x),
                                                      _mm256_mul_pd(_mm256_set1_pd(light[k][1]), y)),
                                        _mm256_mul_pd(_mm256_set1_pd(light[k][2]), z));
      _mm256_storeu_pd(c[k] + i, _mm256_div_pd(dot, n));
    }
  }
  return i;
}
#endif

}  // namespace

void ComputeLights(DomeState& st) {
  SetLight(st, st.Light1, kLights[0]);
  SetLight(st, st.Light2, kLights[1]);
  SetLight(st, st.Light3, kLights[2]);
  SetLight(st, st.Light4, kLights[3]);
}

std::array<int, 3> RgbToHls(double red, double green, double blue) {
  const double mx = std::max({red, green, blue});
  const double mn = std::min({red, green, blue});
  const int lum = FloorOfPositive((mx + mn) / 2.0 * 16.0 / 17.0 + 0.5);
  int sat;
  if (mx == 0) sat = 0;
  else if (lum < 120) sat = FloorOfPositive(240.0 * (mx - mn) / (mx + mn) + 0.5);
  else if (mn == 255) sat = 0;
  else sat = FloorOfPositive(240.0 * (mx - mn) / (510.0 - mx - mn) + 0.5);

  const double d = mx - mn;
  int hue = 239;
  if (d != 0) {
    double h;
    if (mx == red) h = (green - blue) / d;
    else if (mx == green) h = 2.0 + (blue - red) / d;
    else h = 4.0 + (red - green) / d;
    hue = FloorOfPositive(240.0 * (h + 6.0) / 6.0 + 0.5) % 240;
  }
  return {hue, lum, sat};
}

std::array<double, 3> HlsToRgb(int hue, double luminance, double saturation) {
  double big, small;
  if (luminance <= 120) {
    big = (1.0 + saturation / 240.0) * (luminance * 1.0625);
    small = (1.0 - saturation / 240.0) * (luminance * 1.0625);
  } else {
    big = (saturation + (1.0 - saturation / 240.0) * luminance) * 1.0625;
    small = ((1.0 + saturation / 240.0) * luminance - saturation) * 1.0625;
  }
  const double d = big - small;
  const double t = hue / 40.0;
  switch (FloorOfPositive(t)) {
    case 0: return {big, small + d * t, small};
    case 1: return {small + d * (2.0 - t), big, small};
    case 2: return {small, big, small + d * (t - 2.0)};
    case 3: return {small, small + d * (4.0 - t), big};
    case 4: return {small + d * (t - 4.0), small, big};
    default: return {big, small, small + d * (6.0 - t)};
  }
}

namespace {

// s/240 and h/40 for whole s and h, divided once and for all (the same quotients).
struct WholeShares {
  double Sat[241], Hue[240];
  constexpr WholeShares() : Sat(), Hue() {
    for (int s = 0; s <= 240; ++s) Sat[s] = s / 240.0;
    for (int h = 0; h < 240; ++h) Hue[h] = h / 40.0;
  }
};
constexpr WholeShares kShares;

// HlsToRgb step for step, for a whole hue in 0..239 and a whole saturation in 0..240.
[[gnu::always_inline]] inline std::array<double, 3> WholeHlsToRgb(int hue, double luminance, int sat) {
  const double saturation = sat, share = kShares.Sat[sat];
  double big, small;
  if (luminance <= 120) {
    big = (1.0 + share) * (luminance * 1.0625);
    small = (1.0 - share) * (luminance * 1.0625);
  } else {
    big = (saturation + (1.0 - share) * luminance) * 1.0625;
    small = ((1.0 + share) * luminance - saturation) * 1.0625;
  }
  const double d = big - small;
  const double t = kShares.Hue[hue];
  switch (hue / 40) {
    case 0: return {big, small + d * t, small};
    case 1: return {small + d * (2.0 - t), big, small};
    case 2: return {small, big, small + d * (t - 2.0)};
    case 3: return {small, small + d * (4.0 - t), big};
    case 4: return {small + d * (t - 4.0), small, big};
    default: return {big, small, small + d * (6.0 - t)};
  }
}

// The channels from the shares of the first three lights, far from the lights' opposites
// only (false otherwise, and for a NaN).
[[gnu::always_inline]] inline bool QuickChannels(const ShadePowerTable& powers, double q1, double q2, double q3, double& red, double& green,
                   double& blue) {
  if (!(q1 >= kLeastPowerBase && q3 >= kLeastPowerBase && q2 >= 0)) return false;
  const ShadePowerTable::Step& s1 = powers.Steps[StepOf(q1)];
  const ShadePowerTable::Step& s3 = powers.Steps[StepOf(q3)];
  green = 6.0 + 249.0 * (s1.Power08 * Binomial((q1 - s1.Middle) * s1.Inverse, 0.8));
  blue = 180.0 + 75.0 * q2 * q2;
  red = 6.0 + 249.0 * (s3.Power06 * Binomial((q3 - s3.Middle) * s3.Inverse, 0.6));
  return true;
}

// RgbToHls's whole hue and saturation from channels each within e of the library's, or
// false where the library's might differ. The largest must stand clear of the others by
// 2e for the library to take the same one; the largest and the smallest then move by e at
// most, their sum and difference by 2e. Products stand for the library's divisions here:
// they differ by a unit in the last place, within the slack. The tests are all made and
// then put together, without branches.
[[gnu::always_inline]] inline bool WholeHueAndSaturation(double red, double green, double blue, int& hue, int& sat) {
  constexpr double e = kChannelError;
  const double mx = std::max(std::max(red, green), blue), mn = std::min(std::min(red, green), blue);
  const double second = std::max(std::min(red, green), std::min(std::max(red, green), blue));
  const double d = mx - mn;
  // The luminance only chooses the saturation's rule: whole luminance < 120 ⇔ value < 120.
  const double lumValue = (mx + mn) * (8.0 / 17.0) + 0.5;
  // s = 240·d / m with m the sum (or 510 less it), d ≤ m in the library's values:
  // |Δ(d/m)| ≤ (2e·m + d·2e)/(m·m') ≤ 4e/m', m' the quick value.
  const double m = lumValue < 120 ? mx + mn : 510.0 - mx - mn;
  // One division for both: 1/(d·m).
  const double inverse = 1 / (d * m);
  const double satValue = 240.0 * (d * d) * inverse + 0.5;
  // h = N/d with |N| ≤ d: |Δh| ≤ 4e/d, and the hue is 40(h + 6): 160e/d.
  const bool redTop = mx == red, greenTop = mx == green;
  const double n = redTop ? green - blue : (greenTop ? blue - red : red - green);
  const double h = (redTop ? 0.0 : (greenTop ? 2.0 : 4.0)) + n * m * inverse;
  const double hueValue = 40.0 * (h + 6.0) + 0.5;
  const bool clear = (mx - second > 2 * e + kArithmeticSlack) & (mx > 1) &
                     (std::fabs(lumValue - 120) > e + kArithmeticSlack) & (m > 4 * e) & (mn < 255 - e) &
                     (ToWhole(satValue) * m > 960 * e + kArithmeticSlack * m) &
                     (ToWhole(hueValue) * d > 160 * e + kArithmeticSlack * d);
  hue = clear ? static_cast<int>(hueValue) % 240 : 0;
  sat = clear ? static_cast<int>(satValue) : 0;
  return clear;
}

// From the whole hue and saturation on, the library path's own steps; false when the
// quick fourth power might round otherwise.
[[gnu::always_inline]] inline bool Finished(int hue, int sat, double d4, Rgb& colour) {
  const double lum4 = 155.0 + 45.0 * LuminanceCurve(d4, false);
  const std::array<double, 3> rgb = WholeHlsToRgb(hue, lum4, sat);
  colour = MakeRgb(Channel(rgb[0]), Channel(rgb[1]), Channel(rgb[2]));
  return !(NearHalf(rgb[0]) | NearHalf(rgb[1]) | NearHalf(rgb[2]) | (std::fabs(lum4 - 120) < kNearTie));
}

// The hue stage, two lanes at a time.
#if defined(__SSE2__)
namespace two_lanes {
struct Lanes {
  using V = __m128d;
  static constexpr int kCount = 2;
  static V Load(const double* p) { return _mm_loadu_pd(p); }
  static V Set(double x) { return _mm_set1_pd(x); }
  static V Zero() { return _mm_setzero_pd(); }
  static V Add(V a, V b) { return _mm_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm_mul_pd(a, b); }
  static V Div(V a, V b) { return _mm_div_pd(a, b); }
  static V Max(V a, V b) { return _mm_max_pd(a, b); }
  static V Min(V a, V b) { return _mm_min_pd(a, b); }
  static V And(V a, V b) { return _mm_and_pd(a, b); }
  static V Or(V a, V b) { return _mm_or_pd(a, b); }
  static V AndNot(V a, V b) { return _mm_andnot_pd(a, b); }
  static V Gt(V a, V b) { return _mm_cmpgt_pd(a, b); }
  static V Lt(V a, V b) { return _mm_cmplt_pd(a, b); }
  static V Ge(V a, V b) { return _mm_cmpge_pd(a, b); }
  static V Eq(V a, V b) { return _mm_cmpeq_pd(a, b); }
  static V Truncated(V v) { return _mm_cvtepi32_pd(_mm_cvttpd_epi32(v)); }
  // The step of each lane's share, the share first kept within the table.
  static void Steps(const ShadePowerTable& powers, V share, const ShadePowerTable::Step** step) {
    alignas(16) double within[2];
    _mm_store_pd(within, _mm_min_pd(_mm_max_pd(share, Set(kLeastPowerBase)), Set(1.0)));
    for (int l = 0; l < 2; ++l) step[l] = &powers.Steps[StepOf(within[l])];
  }
  static V Pick(const ShadePowerTable::Step* const* step, double ShadePowerTable::Step::*field) {
    return _mm_set_pd(step[1]->*field, step[0]->*field);
  }
  static void Keep(V clear, bool* quick) {
    alignas(16) double keep[2];
    _mm_store_pd(keep, clear);
    for (int l = 0; l < 2; ++l) quick[l] = std::signbit(keep[l]);
  }
  static void Wholes(V v, int* out) {
    alignas(16) std::int32_t whole[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(whole), _mm_cvttpd_epi32(v));
    for (int l = 0; l < 2; ++l) out[l] = whole[l];
  }
};
#include "render/hue_lanes.inc"
}  // namespace two_lanes
#endif

#if defined(ORBELO_FOUR_LANES)
// The same, four lanes at a time where the processor has them: the same operations in the
// same order (no fused product-sum: the vector unit asked for has none).
#pragma GCC push_options
#pragma GCC target("avx2")
namespace four_lanes {
struct Lanes {
  using V = __m256d;
  static constexpr int kCount = 4;
  static V Load(const double* p) { return _mm256_loadu_pd(p); }
  static V Set(double x) { return _mm256_set1_pd(x); }
  static V Zero() { return _mm256_setzero_pd(); }
  static V Add(V a, V b) { return _mm256_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V Div(V a, V b) { return _mm256_div_pd(a, b); }
  static V Max(V a, V b) { return _mm256_max_pd(a, b); }
  static V Min(V a, V b) { return _mm256_min_pd(a, b); }
  static V And(V a, V b) { return _mm256_and_pd(a, b); }
  static V Or(V a, V b) { return _mm256_or_pd(a, b); }
  static V AndNot(V a, V b) { return _mm256_andnot_pd(a, b); }
  static V Gt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
  static V Lt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  static V Ge(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
  static V Eq(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  static V Truncated(V v) { return _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(v)); }
  static void Steps(const ShadePowerTable& powers, V share, const ShadePowerTable::Step** step) {
    alignas(32) double within[4];
    _mm256_store_pd(within, _mm256_min_pd(_mm256_max_pd(share, Set(kLeastPowerBase)), Set(1.0)));
    for (int l = 0; l < 4; ++l) step[l] = &powers.Steps[StepOf(within[l])];
  }
  static V Pick(const ShadePowerTable::Step* const* step, double ShadePowerTable::Step::*field) {
    return _mm256_set_pd(step[3]->*field, step[2]->*field, step[1]->*field, step[0]->*field);
  }
  static void Keep(V clear, bool* quick) {
    alignas(32) double keep[4];
    _mm256_store_pd(keep, clear);
    for (int l = 0; l < 4; ++l) quick[l] = std::signbit(keep[l]);
  }
  static void Wholes(V v, int* out) {
    alignas(16) std::int32_t whole[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(whole), _mm256_cvttpd_epi32(v));
    for (int l = 0; l < 4; ++l) out[l] = whole[l];
  }
};
#include "render/hue_lanes.inc"
}  // namespace four_lanes
#pragma GCC pop_options
#endif

#if defined(ORBELO_FOUR_LANES)
// Channel, four lanes.
[[gnu::target("avx2")]] inline __m128i FourChannels(__m256d v) {
  const __m256d top = _mm256_set1_pd(255.0), shift = _mm256_set1_pd(4503599627370496.0);
  const __m256d r = _mm256_blendv_pd(_mm256_sub_pd(_mm256_add_pd(v, shift), shift), top, _mm256_cmp_pd(v, top, _CMP_GE_OQ));
  return _mm256_cvttpd_epi32(_mm256_and_pd(r, _mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_GT_OQ)));
}
// NearHalf, four lanes.
[[gnu::target("avx2")]] inline __m256d FourNearHalf(__m256d v) {
  const __m256d f =
      _mm256_sub_pd(_mm256_sub_pd(v, _mm256_round_pd(v, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC)), _mm256_set1_pd(0.5));
  return _mm256_cmp_pd(_mm256_andnot_pd(_mm256_set1_pd(-0.0), f), _mm256_set1_pd(kNearTie), _CMP_LT_OQ);
}
// small, ramp or big, lane by lane.
[[gnu::target("avx2")]] inline __m256d Pick(__m256d small, __m256d ramp, __m256d big, __m256d bigAt, __m256d rampAt) {
  return _mm256_blendv_pd(_mm256_blendv_pd(small, ramp, rampAt), big, bigAt);
}

// Finished for lanes i < m (a multiple of four returned), four at a time: the same steps
// in the same order, each choice made by a mask between the values both ways give; the
// floor of NearHalf by the processor's own rounding down, which is the floor everywhere.
[[gnu::target("avx2")]] std::size_t FourFinishedAtATime(const int* hue, const int* sat, const double* d4, Rgb* colour,
                                                        bool* quick, std::size_t m) {
  const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0), signBit = _mm256_set1_pd(-0.0);
  const __m256d tie = _mm256_set1_pd(kNearTie);
  std::size_t i = 0;
  for (; i + 4 <= m; i += 4) {
    const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hue + i));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sat + i));
    // LuminanceCurve without the library's power.
    const __m256d d = _mm256_loadu_pd(d4 + i);
    const __m256d sign = _mm256_or_pd(_mm256_and_pd(_mm256_cmp_pd(d, zero, _CMP_GT_OQ), one),
                                      _mm256_and_pd(_mm256_cmp_pd(d, zero, _CMP_LT_OQ), _mm256_set1_pd(-1.0)));
    const __m256d y = _mm256_sub_pd(_mm256_andnot_pd(signBit, d), one);
    const __m256d square = _mm256_mul_pd(y, y);
    const __m256d curve = _mm256_mul_pd(sign, _mm256_sub_pd(one, _mm256_mul_pd(square, square)));
    const __m256d lum = _mm256_add_pd(_mm256_set1_pd(155.0), _mm256_mul_pd(_mm256_set1_pd(45.0), curve));
    // WholeHlsToRgb.
    alignas(16) int hs[4], ss[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(hs), h);
    _mm_store_si128(reinterpret_cast<__m128i*>(ss), s);
    const __m256d saturation = _mm256_cvtepi32_pd(s);
    const __m256d share = _mm256_set_pd(kShares.Sat[ss[3]], kShares.Sat[ss[2]], kShares.Sat[ss[1]], kShares.Sat[ss[0]]);
    const __m256d t = _mm256_set_pd(kShares.Hue[hs[3]], kShares.Hue[hs[2]], kShares.Hue[hs[1]], kShares.Hue[hs[0]]);
    const __m256d scaled = _mm256_mul_pd(lum, _mm256_set1_pd(1.0625));
    const __m256d up = _mm256_add_pd(one, share), down = _mm256_sub_pd(one, share);
    const __m256d dark = _mm256_cmp_pd(lum, _mm256_set1_pd(120.0), _CMP_LE_OQ);
    const __m256d big = _mm256_blendv_pd(
        _mm256_mul_pd(_mm256_add_pd(saturation, _mm256_mul_pd(down, lum)), _mm256_set1_pd(1.0625)), _mm256_mul_pd(up, scaled),
        dark);
    const __m256d small = _mm256_blendv_pd(
        _mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(up, lum), saturation), _mm256_set1_pd(1.0625)), _mm256_mul_pd(down, scaled),
        dark);
    const __m256d span = _mm256_sub_pd(big, small);
    // The sixth of the hue circle, hue / 40 (exact for hues 0 … 239 by 1639 / 2^16).
    const __m256d sixth = _mm256_cvtepi32_pd(_mm_srli_epi32(_mm_mullo_epi32(h, _mm_set1_epi32(1639)), 16));
    __m256d in[6];
    for (int k = 0; k < 6; ++k) in[k] = _mm256_cmp_pd(sixth, _mm256_set1_pd(k), _CMP_EQ_OQ);
    const __m256d s0 = in[0], s1 = in[1], s2 = in[2], s3 = in[3], s4 = in[4], s5 = in[5];
    // t − c on the rising sixths, c − t on the falling ones (t − 0 is t).
    const __m256d c = _mm256_or_pd(_mm256_and_pd(_mm256_or_pd(s1, s2), _mm256_set1_pd(2.0)),
                                   _mm256_or_pd(_mm256_and_pd(_mm256_or_pd(s3, s4), _mm256_set1_pd(4.0)),
                                                _mm256_and_pd(s5, _mm256_set1_pd(6.0))));
    const __m256d rising = _mm256_or_pd(_mm256_or_pd(s0, s2), s4);
    const __m256d a = _mm256_blendv_pd(_mm256_sub_pd(c, t), _mm256_sub_pd(t, c), rising);
    const __m256d ramp = _mm256_add_pd(small, _mm256_mul_pd(span, a));
    const __m256d red = Pick(small, ramp, big, _mm256_or_pd(s0, s5), _mm256_or_pd(s1, s4));
    const __m256d green = Pick(small, ramp, big, _mm256_or_pd(s1, s2), _mm256_or_pd(s0, s3));
    const __m256d blue = Pick(small, ramp, big, _mm256_or_pd(s3, s4), _mm256_or_pd(s2, s5));
    const __m128i rgb = _mm_or_si128(
        FourChannels(red), _mm_or_si128(_mm_slli_epi32(FourChannels(green), 8), _mm_slli_epi32(FourChannels(blue), 16)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(colour + i), rgb);
    const __m256d lumNear = _mm256_cmp_pd(_mm256_andnot_pd(signBit, _mm256_sub_pd(lum, _mm256_set1_pd(120.0))), tie, _CMP_LT_OQ);
    const int close = _mm256_movemask_pd(
        _mm256_or_pd(_mm256_or_pd(FourNearHalf(red), FourNearHalf(green)), _mm256_or_pd(FourNearHalf(blue), lumNear)));
    for (int l = 0; l < 4; ++l) quick[i + l] = quick[i + l] && !(close >> l & 1);
  }
  return i;
}
#endif

// The whole hues and saturations of m faces from their shares, and whether each may be
// kept (QuickChannels and WholeHueAndSaturation two lanes at a time where the processor
// has them: the same tests, each choice made by a mask).
void HuesAndSaturations(const ShadePowerTable& powers, const double (*q)[64], const double* length, int* hue,
                        int* sat, bool* quick, std::size_t m) {
  std::size_t i = 0;
#if defined(ORBELO_FOUR_LANES)
  if (HasFourPlainLanes()) i = four_lanes::HuesAtATime(powers, q, length, hue, sat, quick, i, m);
#endif
#if defined(__SSE2__)
  i = two_lanes::HuesAtATime(powers, q, length, hue, sat, quick, i, m);
#endif
  for (; i < m; ++i) {
    double red = 0, green = 0, blue = 0;
    quick[i] = length[i] > 0 && length[i] < kHuge && QuickChannels(powers, q[0][i], q[1][i], q[2][i], red, green, blue) &&
               WholeHueAndSaturation(red, green, blue, hue[i], sat[i]);
    if (!quick[i]) hue[i] = sat[i] = 0;
  }
}


}  // namespace

FaceShading::FaceShading(const DomeState& st, bool colour)
    : colour_(colour), pi_(st.PiValue), inversePi_(1 / pi_), powers_(&Powers()) {
  const FixedTable<float, 3>* lights[4] = {&st.Light1, &st.Light2, &st.Light3, &st.Light4};
  for (int k = 0; k < 4; ++k)
    for (int r = 0; r < 3; ++r) light_[k][r] = (*lights[k])(r + 1);
}

Rgb FaceShading::Colour(double cx, double cy, double cz) const {
  Rgb colour = 0;
  if (colour_ ? QuickColour(cx, cy, cz, colour) : Shaded(cx, cy, cz, false, colour)) return colour;
  Shaded(cx, cy, cz, true, colour);
  return colour;
}

bool FaceShading::QuickColour(double cx, double cy, double cz, Rgb& colour) const {
  const double n = std::sqrt(cx * cx + cy * cy + cz * cz);
  if (!(n > 0)) return false;
  // The cosines exactly as the library path has them.
  const auto cosine = [&](int k) { return (light_[k][0] * cx + light_[k][1] * cy + light_[k][2] * cz) / n; };
  const double q1 = (pi_ - ArcCosine(std::clamp(cosine(0), -1.0, 1.0))) * inversePi_;
  const double q2 = (pi_ - ArcCosine(std::clamp(cosine(1), -1.0, 1.0))) * inversePi_;
  const double q3 = (pi_ - ArcCosine(std::clamp(cosine(2), -1.0, 1.0))) * inversePi_;
  return FromShares(q1, q2, q3, cosine(3), colour);
}

// q = (π − θ)/π for the cosines c[0..m), θ = ArcCosine(c) on two lanes at a time where
// the processor has them: the same steps, each choice made by a mask between two results.
void FaceShading::Shares(const double* c, double* q, std::size_t m) const {
  std::size_t i = 0;
#if defined(ORBELO_FOUR_LANES)
  if (HasFourLanes()) i = FourSharesAtATime(c, q, m, pi_, inversePi_);
#endif
#if defined(__SSE2__)
  const __m128d one = _mm_set1_pd(1.0), half = _mm_set1_pd(0.5), pi = _mm_set1_pd(kPi);
  const __m128d halfPi = _mm_set1_pd(kPi / 2), sign = _mm_set1_pd(-0.0);
  const __m128d ownPi = _mm_set1_pd(pi_), inverse = _mm_set1_pd(inversePi_);
  const auto choose = [](__m128d mask, __m128d yes, __m128d no) {
    return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
  };
  for (; i + 2 <= m; i += 2) {
    const __m128d x = _mm_loadu_pd(c + i);
    // Cosines here are numbers: the lanes of a length 0 or beyond the doubles are not kept.
    const __m128d a = _mm_andnot_pd(sign, _mm_min_pd(_mm_max_pd(x, _mm_set1_pd(-1.0)), one));
    const __m128d far = _mm_cmpgt_pd(a, half);
    const __m128d w = choose(far, _mm_mul_pd(_mm_sub_pd(one, a), half), _mm_mul_pd(a, a));
    __m128d sum = _mm_set1_pd(kAsin.A[kAsinTerms - 1]);
    for (int k = kAsinTerms - 2; k >= 0; --k) sum = _mm_add_pd(_mm_mul_pd(sum, w), _mm_set1_pd(kAsin.A[k]));
    const __m128d p = _mm_mul_pd(choose(far, _mm_sqrt_pd(w), a), sum);
    const __m128d ofAbs = choose(far, _mm_add_pd(p, p), _mm_sub_pd(halfPi, p));
    const __m128d theta = choose(_mm_cmplt_pd(x, _mm_setzero_pd()), _mm_sub_pd(pi, ofAbs), ofAbs);
    _mm_storeu_pd(q + i, _mm_mul_pd(_mm_sub_pd(ownPi, theta), inverse));
  }
#endif
  for (; i < m; ++i) q[i] = (pi_ - ArcCosine(std::clamp(c[i], -1.0, 1.0))) * inversePi_;
}

void FaceShading::Colours(const std::array<double, 3>* centre, std::size_t count, Rgb* colour) const {
  if (!colour_) {
    for (std::size_t i = 0; i < count; ++i) colour[i] = Colour(centre[i][0], centre[i][1], centre[i][2]);
    return;
  }
  // Stage by stage over a block, each stage a loop without branches, so that the steps of
  // many faces go together; the cosines are the library path's own, lane by lane.
  constexpr std::size_t kBlock = 64;
  alignas(16) double c[4][kBlock], q[3][kBlock], w[kBlock], length[kBlock];
  static_assert(kBlock == 64);  // HuesAndSaturations reads the shares by rows of 64
  int hue[kBlock], sat[kBlock];
  for (std::size_t start = 0; start < count; start += kBlock) {
    const std::size_t m = std::min(kBlock, count - start);
    const std::array<double, 3>* v = centre + start;
    std::size_t done = 0;
#if defined(ORBELO_FOUR_LANES)
    if (HasFourPlainLanes()) done = FourCosinesAtATime(v, m, light_, length, c);
#endif
    for (std::size_t i = done; i < m; ++i) w[i] = v[i][0] * v[i][0] + v[i][1] * v[i][1] + v[i][2] * v[i][2];
    RootsOf(w + done, length + done, m - done);
    for (int k = 0; k < 4; ++k)
      for (std::size_t i = done; i < m; ++i)
        c[k][i] = (light_[k][0] * v[i][0] + light_[k][1] * v[i][1] + light_[k][2] * v[i][2]) / length[i];
    for (int k = 0; k < 3; ++k) Shares(c[k], q[k], m);
    bool quick[kBlock];
    HuesAndSaturations(*powers_, q, length, hue, sat, quick, m);
    std::size_t finished = 0;
#if defined(ORBELO_FOUR_LANES)
    if (HasFourPlainLanes()) finished = FourFinishedAtATime(hue, sat, c[3], colour + start, quick, m);
#endif
    for (std::size_t i = finished; i < m; ++i) quick[i] &= Finished(hue[i], sat[i], c[3][i], colour[start + i]);
    // No direction (no length, or not a number), or a rounding too close: the whole rule.
    for (std::size_t i = 0; i < m; ++i)
      if (!quick[i]) Shaded(v[i][0], v[i][1], v[i][2], true, colour[start + i]);
  }
}

bool FaceShading::FromShares(double q1, double q2, double q3, double d4, Rgb& colour) const {
  double red, green, blue;
  int hue, sat;
  return QuickChannels(*powers_, q1, q2, q3, red, green, blue) && WholeHueAndSaturation(red, green, blue, hue, sat) &&
         Finished(hue, sat, d4, colour);
}

bool FaceShading::Shaded(double cx, double cy, double cz, bool exactPower, Rgb& colour) const {
  const double n = std::sqrt(cx * cx + cy * cy + cz * cz);
  if (!(n > 0)) {
    colour = MakeRgb(155, 155, 155);  // no direction: the level of a face side-on to the light
    return true;
  }
  // The cosine of the angle between the face direction and light k.
  const auto cosine = [&](int k) { return (light_[k][0] * cx + light_[k][1] * cy + light_[k][2] * cz) / n; };
  const double d4 = cosine(3);

  if (!colour_) {
    const double grey = 155.0 + 84.0 * LuminanceCurve(d4, exactPower);
    const int g = Channel(grey);
    colour = MakeRgb(g, g, g);
    return exactPower || !NearHalf(grey);
  }

  // Share of the way from facing away from the light (0) to facing it (1).
  const auto facing = [&](double d) { return (pi_ - std::acos(std::clamp(d, -1.0, 1.0))) / pi_; };
  const double q1 = facing(cosine(0));
  const double q2 = facing(cosine(1));
  const double q3 = facing(cosine(2));
  const double green = 6.0 + 249.0 * std::pow(q1, 0.8);
  const double blue = 180.0 + 75.0 * q2 * q2;
  const double red = 6.0 + 249.0 * std::pow(q3, 0.6);
  const double lum4 = 155.0 + 45.0 * LuminanceCurve(d4, exactPower);
  const std::array<int, 3> hls = RgbToHls(red, green, blue);
  const std::array<double, 3> rgb = HlsToRgb(hls[0], lum4, hls[2]);
  colour = MakeRgb(Channel(rgb[0]), Channel(rgb[1]), Channel(rgb[2]));
  return exactPower || !(NearHalf(rgb[0]) || NearHalf(rgb[1]) || NearHalf(rgb[2]) || std::fabs(lum4 - 120) < kNearTie);
}

Rgb ComputeFaceColour(const DomeState& st, double cx, double cy, double cz) {
  return FaceShading(st, InColour(st.Drawing)).Colour(cx, cy, cz);
}
