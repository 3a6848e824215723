// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/shading.h"

#include <algorithm>
#include <cmath>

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
bool NearHalf(double v) { return std::fabs(v - std::floor(v) - 0.5) < kNearTie; }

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

FaceShading::FaceShading(const DomeState& st, bool colour) : colour_(colour), pi_(st.PiValue) {
  const FixedTable<float, 3>* lights[4] = {&st.Light1, &st.Light2, &st.Light3, &st.Light4};
  for (int k = 0; k < 4; ++k)
    for (int r = 0; r < 3; ++r) light_[k][r] = (*lights[k])(r + 1);
}

Rgb FaceShading::Colour(double cx, double cy, double cz) const {
  Rgb colour = 0;
  if (Shaded(cx, cy, cz, false, colour)) return colour;
  Shaded(cx, cy, cz, true, colour);
  return colour;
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
