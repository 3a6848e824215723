#include "render/face_corners.h"

std::array<int, 3> SplitFaceText(const std::string& text) {
  std::array<int, 3> corners{0, 0, 0};
  int k = 0;
  for (char c : text) {
    if (c == '-') {
      if (++k > 2) break;
    } else if (c >= '0' && c <= '9') {
      corners[k] = corners[k] * 10 + (c - '0');
    }
  }
  return corners;
}

float FaceMeanDepth(const DomeState& st, const std::array<int, 3>& corners) {
  const double sum = static_cast<double>(st.ViewVertices(2, corners[0])) + st.ViewVertices(2, corners[1]) +
                     st.ViewVertices(2, corners[2]);
  return static_cast<float>(sum / 3.0);
}
