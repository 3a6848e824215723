// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four lights and the shading rule of the filled faces of steps 6 and 7.

#include <array>

#include "core/dome_state.h"
#include "core/canvas.h"

void ComputeLights(DomeState& st);
// hue 0..239, luminance 0..240, saturation 0..240, whole numbers
std::array<int, 3> RgbToHls(double red, double green, double blue);
std::array<double, 3> HlsToRgb(int hue, double luminance, double saturation);
// Colour of a face whose outward direction is (cx, cy, cz); colour or grey by the face tint of the drawing request.
Rgb ComputeFaceColour(const DomeState& st, double cx, double cy, double cz);

// The same rule with the lights and the tint read once, for the thousands of faces of one
// picture: between two readings of the face tint, the faces are shaded with this.
class FaceShading {
 public:
  FaceShading(const DomeState& st, bool colour);
  Rgb Colour(double cx, double cy, double cz) const;
  bool InColour() const { return colour_; }

 private:
  // False when the colour found with the quick power might round otherwise than with the
  // library's.
  bool Shaded(double cx, double cy, double cz, bool exactPower, Rgb& colour) const;
  bool colour_;
  double pi_;
  double light_[4][3];
};
