// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The view turns of the polyhedron (tilt, then spin, by the view angles), the turn about the
// preset axis used by the animation frames, and the world seen in canvas pixels.

#include <array>
#include <cmath>

#include "core/canvas.h"
#include "core/dome_state.h"

// The tilt (vertical bar) and then the spin (horizontal bar), in degrees.
void ApplyTilt(DomeState& st, int degrees);
void ApplySpin(DomeState& st, int degrees);
// Turn of (x, y, z) by angle radians about (AxisX, AxisY, AxisZ).
std::array<double, 3> TurnAboutAxis(const DomeState& st, double x, double y, double z, double angle);
// A world point (x, z) in canvas pixels, for filled polygons.
PixelPoint WorldToPixel(const DomeState& st, double x, double z);

// WorldToPixel with the world window and the canvas size read once, for the thousands of
// corners of one picture; the same sums and quotients, so the same pixels.
class PixelMapping {
 public:
  PixelMapping() = default;
  explicit PixelMapping(const DomeState& st)
      : left_(st.WorldLeft), bottom_(st.WorldBottom), spanX_(double(st.WorldRight) - double(st.WorldLeft)),
        spanZ_(double(st.WorldTop) - double(st.WorldBottom)), width_(st.CanvasWidth), height_(st.CanvasHeight) {}

  // The same world window on the same canvas size.
  bool operator==(const PixelMapping&) const = default;

  // The sums and quotients above, for the code that maps many corners at once.
  struct Terms {
    double Left, Bottom, SpanX, SpanZ, Width, Height;
  };
  Terms Parts() const { return {left_, bottom_, spanX_, spanZ_, width_, height_}; }

  PixelPoint operator()(double x, double z) const {
    const double px = (x - left_) / spanX_ * width_;
    const double py = height_ - (z - bottom_) / spanZ_ * height_;
    return {Nearest(px), Nearest(py)};
  }

 private:
  // RoundHalfEven without the library call: adding and taking away 2^52 rounds to the
  // nearest integer with halves to even in the default rounding mode.
  static int Nearest(double v) {
    constexpr double kShift = 4503599627370496.0;  // 2^52
    if (v >= 0 && v < kShift / 2) return static_cast<int>((v + kShift) - kShift);
    if (v < 0 && v > -kShift / 2) return static_cast<int>((v - kShift) + kShift);
    return static_cast<int>(std::nearbyint(v));
  }
  double left_ = 0, bottom_ = 0, spanX_ = 1, spanZ_ = 1, width_ = 0, height_ = 0;
};
