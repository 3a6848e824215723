#pragma once
// The three vertex numbers of a face text ("01-07-12"), in the order of the text.

#include <array>
#include <string>

#include "core/dome_state.h"

// The numbers between the two "-" of the text; a piece that holds no number gives 0.
std::array<int, 3> SplitFaceText(const std::string& text);
inline std::array<int, 3> FaceCorners(const DomeState& st, int face) { return SplitFaceText(st.FaceVertices(face)); }

// Mean depth of the face's corners in the turned polyhedron, kept as a 32-bit float.
float FaceMeanDepth(const DomeState& st, const std::array<int, 3>& corners);
