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

double Cosine(const FixedTable<float, 3>& light, double cx, double cy, double cz, double n) {
  return (light(1) * cx + light(2) * cy + light(3) * cz) / n;
}

// Rises with slope 4 through 0 and flattens toward ±1.
double LuminanceCurve(double d) {
  const double sign = d > 0 ? 1.0 : (d < 0 ? -1.0 : 0.0);
  return sign * (1.0 - std::pow(std::fabs(d) - 1.0, 4));
}

// Share of the way from facing away from the light (0) to facing it (1).
double Facing(const DomeState& st, double d) {
  const double theta = std::acos(std::clamp(d, -1.0, 1.0));
  return (st.PiValue - theta) / st.PiValue;
}

int Channel(double v) { return static_cast<int>(std::clamp(RoundHalfEven(v), 0.0, 255.0)); }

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
  const int lum = static_cast<int>(std::floor((mx + mn) / 2.0 * 16.0 / 17.0 + 0.5));
  int sat;
  if (mx == 0) sat = 0;
  else if (lum < 120) sat = static_cast<int>(std::floor(240.0 * (mx - mn) / (mx + mn) + 0.5));
  else if (mn == 255) sat = 0;
  else sat = static_cast<int>(std::floor(240.0 * (mx - mn) / (510.0 - mx - mn) + 0.5));

  const double d = mx - mn;
  int hue = 239;
  if (d != 0) {
    double h;
    if (mx == red) h = (green - blue) / d;
    else if (mx == green) h = 2.0 + (blue - red) / d;
    else h = 4.0 + (red - green) / d;
    hue = static_cast<int>(std::floor(240.0 * (h + 6.0) / 6.0 + 0.5)) % 240;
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
  switch (static_cast<int>(std::floor(t))) {
    case 0: return {big, small + d * t, small};
    case 1: return {small + d * (2.0 - t), big, small};
    case 2: return {small, big, small + d * (t - 2.0)};
    case 3: return {small, small + d * (4.0 - t), big};
    case 4: return {small + d * (t - 4.0), small, big};
    default: return {big, small, small + d * (6.0 - t)};
  }
}

Rgb ComputeFaceColour(const DomeState& st, const Window& win, double cx, double cy, double cz) {
  const double n = std::sqrt(cx * cx + cy * cy + cz * cz);
  if (!(n > 0)) return MakeRgb(155, 155, 155);  // no direction: the level of a face side-on to the light
  const double d4 = Cosine(st.Light4, cx, cy, cz, n);

  if (!win.Checked("mnuColor")) {
    const int g = Channel(155.0 + 84.0 * LuminanceCurve(d4));
    return MakeRgb(g, g, g);
  }

  const double q1 = Facing(st, Cosine(st.Light1, cx, cy, cz, n));
  const double q2 = Facing(st, Cosine(st.Light2, cx, cy, cz, n));
  const double q3 = Facing(st, Cosine(st.Light3, cx, cy, cz, n));
  const double green = 6.0 + 249.0 * std::pow(q1, 0.8);
  const double blue = 180.0 + 75.0 * q2 * q2;
  const double red = 6.0 + 249.0 * std::pow(q3, 0.6);
  const double lum4 = 155.0 + 45.0 * LuminanceCurve(d4);
  const std::array<int, 3> hls = RgbToHls(red, green, blue);
  const std::array<double, 3> rgb = HlsToRgb(hls[0], lum4, hls[2]);
  return MakeRgb(Channel(rgb[0]), Channel(rgb[1]), Channel(rgb[2]));
}
