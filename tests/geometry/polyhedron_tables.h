// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sizes the polyhedron tables of a record for N the way a drawing does before the
// vertices and the topology are built.

#include <cmath>
#include <cstdint>

#include "core/dome_state.h"
#include "geometry/lattice.h"
#include "geometry/polyhedron.h"

inline void SizePolyhedronTablesFor(DomeState& st, int n, int gifMode = 0) {
  st.Phi = static_cast<float>((std::sqrt(5.0) + 1) / 2);
  st.GifMode = static_cast<std::int16_t>(gifMode);
  SizePolyhedronTables(st, static_cast<std::int16_t>(n));
}
