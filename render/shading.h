// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four lights and the shading rule of the filled faces of steps 6 and 7.

#include <array>
#include <cstddef>

#include "core/dome_state.h"
#include "core/canvas.h"

void ComputeLights(DomeState& st);
// hue 0..239, luminance 0..240, saturation 0..240, whole numbers
std::array<int, 3> RgbToHls(double red, double green, double blue);
std::array<double, 3> HlsToRgb(int hue, double luminance, double saturation);
// Colour of a face whose outward direction is (cx, cy, cz); colour or grey by the face tint of the drawing request.
Rgb ComputeFaceColour(const DomeState& st, double cx, double cy, double cz);

struct ShadePowerTable;

// The same rule with the lights and the tint read once, for the thousands of faces of one
// picture: between two readings of the face tint, the faces are shaded with this.
class FaceShading {
 public:
  FaceShading(const DomeState& st, bool colour);
  Rgb Colour(double cx, double cy, double cz) const;
  // The colours of count directions at once, the same as one by one.
  void Colours(const std::array<double, 3>* centre, std::size_t count, Rgb* colour) const;
  bool InColour() const { return colour_; }

 private:
  // False when the colour found with the quick power might round otherwise than with the
  // library's.
  bool Shaded(double cx, double cy, double cz, bool exactPower, Rgb& colour) const;
  // The colour shade with quicker arccosines and powers; false when the library's might
  // give another.
  bool QuickColour(double cx, double cy, double cz, Rgb& colour) const;
  // The same from the shares q of the first three lights and the fourth's cosine.
  bool FromShares(double q1, double q2, double q3, double d4, Rgb& colour) const;
  // The shares q = (π − arccos c)/π of m cosines, the arccosine the quick one.
  void Shares(const double* c, double* q, std::size_t m) const;
  bool colour_;
  double pi_, inversePi_;
  const ShadePowerTable* powers_;
  double light_[4][3];
};
