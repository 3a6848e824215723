// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names a dome's files are built from, in one place for the pictures, the scene file,
// the animation, the construction table and the meshes.

#include <string>

// The normal dome of triangles, or its dual of hexagons and N-gons.
enum class DomeShape { Normal, Dual };

// «Dôme_5-3-1», «Dôme_5-3-1_Dual»: the name every file of the dome (N, a, b) starts with.
inline std::string DomeFileBase(int facesPerVertex, int a, int b, DomeShape shape) {
  std::string base = "Dôme_" + std::to_string(facesPerVertex) + "-" + std::to_string(a) + "-" + std::to_string(b);
  if (shape == DomeShape::Dual) base += "_Dual";
  return base;
}

// The animation frames of each shape are «GéoWik001.bmp» … and «GéoDualWik001.bmp» ….
inline std::string AnimationFramePrefix(DomeShape shape) { return shape == DomeShape::Dual ? "GéoDualWik" : "GéoWik"; }
