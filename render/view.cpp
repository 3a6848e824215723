// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/view.h"

#include <cmath>

#include "core/numbers.h"

namespace {

// Scroll-bar degrees to radians through the program's 32-bit π, kept as a 32-bit angle.
float DegreesToRadians(const DomeState& st, int degrees) {
  return static_cast<float>(degrees / 180.0 * st.PiValue);
}

}  // namespace

// Each vertex is read from BaseVertices and written to ViewVertices, so a new tilt starts afresh
// and discards the spin; ApplySpin must follow it. The turn is in the x–z plane: at 90 degrees (1,
// 0, 0) goes to about (0, 0, 1).
void ApplyTilt(DomeState& st, int degrees) {
  const float phi = DegreesToRadians(st, degrees);
  const double c = std::cos(static_cast<double>(phi));
  const double s = std::sin(static_cast<double>(phi));
  for (int i = 1; i <= st.PolyVertexCount; ++i) {
    const double x = st.BaseVertices(1, i), y = st.BaseVertices(2, i), z = st.BaseVertices(3, i);
    st.ViewVertices(1, i) = static_cast<float>(x * c - z * s);
    st.ViewVertices(2, i) = static_cast<float>(y);
    st.ViewVertices(3, i) = static_cast<float>(x * s + z * c);
  }
}

// Turns ViewVertices in place, in the x–y plane: a second call without ApplyTilt in between adds
// to the first.
void ApplySpin(DomeState& st, int degrees) {
  const float theta = DegreesToRadians(st, degrees);
  const double c = std::cos(static_cast<double>(theta));
  const double s = std::sin(static_cast<double>(theta));
  for (int i = 1; i <= st.PolyVertexCount; ++i) {
    // Both are read before either is stored, since the new y needs the old x.
    const double x = st.ViewVertices(1, i), y = st.ViewVertices(2, i);
    st.ViewVertices(1, i) = static_cast<float>(x * c - y * s);
    st.ViewVertices(2, i) = static_cast<float>(x * s + y * c);
  }
}

// Rodrigues' formula: k × v times s, plus v times c, plus the part along k. It keeps lengths only
// if the axis has length 1. With axis (0, 0, 1), (1, 0, 0) turned by π/2 gives (0, 1, 0).
std::array<double, 3> TurnAboutAxis(const DomeState& st, double x, double y, double z, double angle) {
  const double kx = st.AxisX, ky = st.AxisY, kz = st.AxisZ;
  const double c = std::cos(angle), s = std::sin(angle);
  const double p = (x * kx + y * ky + z * kz) * (1.0 - std::cos(angle));
  return {(z * ky - y * kz) * s + (kx * p + x * c),
          (x * kz - z * kx) * s + (ky * p + y * c),
          (y * kx - x * ky) * s + (kz * p + z * c)};
}

PixelPoint WorldToPixel(const DomeState& st, double x, double z) {
  const double left = st.WorldLeft, right = st.WorldRight, bottom = st.WorldBottom, top = st.WorldTop;
  // The window must have a width and a height other than zero.
  const double px = (x - left) / (right - left) * st.CanvasWidth;
  // World z grows upwards, pixel rows downwards: z = top gives 0, z = bottom gives CanvasHeight.
  const double py = st.CanvasHeight - (z - bottom) / (top - bottom) * st.CanvasHeight;
  return {static_cast<int>(RoundHalfEven(px)), static_cast<int>(RoundHalfEven(py))};
}
