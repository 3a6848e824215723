// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three corners of a polyhedron face, in the order of its face text.

#include <array>

#include "core/dome_state.h"
#include "geometry/record_text.h"

inline std::array<int, 3> FaceCorners(const DomeState& st, int face) { return FaceVertexNumbers(st.FaceVertices(face)); }

// Mean depth of the face's corners in the turned polyhedron, kept as a 32-bit float.
float FaceMeanDepth(const DomeState& st, const std::array<int, 3>& corners);
