// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/face_corners.h"

// Sums in double and narrows just the mean, so callers test the sign of one rounded value.
float FaceMeanDepth(const DomeState& st, const std::array<int, 3>& corners) {
  const double sum = static_cast<double>(st.ViewVertices(2, corners[0])) + st.ViewVertices(2, corners[1]) +
                     st.ViewVertices(2, corners[2]);
  return static_cast<float>(sum / 3.0);
}
