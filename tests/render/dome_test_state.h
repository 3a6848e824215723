// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A dome built the way the Draw command builds it, for the tests of steps 6 and 7.

#include <cmath>
#include <string>

#include "core/dome_state.h"
#include "geometry/lattice.h"
#include "geometry/polyhedron.h"
#include "render/view.h"
#include "support/fake_window.h"

// The start-up constants the domes rely on, for a canvas of width × height pixels.
inline void SetDomeConstants(DomeState& st, int width, int height) {
  st.Phi = static_cast<float>((std::sqrt(5.0) + 1) / 2);
  st.PiValue = 3.1415927f;
  st.CanvasWidth = static_cast<std::int16_t>(width);
  st.CanvasHeight = static_cast<std::int16_t>(height);
  st.WorldTop = 2.2f;
  st.WorldBottom = -2.2f;
  st.HalfWidth = st.WorldTop * static_cast<float>(width) / static_cast<float>(height);
  st.NegHalfWidth = -st.HalfWidth;
  st.OriginShift = 0.3f;
  st.WorldLeft = st.NegHalfWidth * (1 + st.OriginShift);
  st.WorldRight = st.HalfWidth * (1 - st.OriginShift);
  SetNeighbourSteps(st);
  st.MaxA = 33;
}

// N, a, b as the Draw command takes them; the view turned by the preset csh and csv of N
// when turn is set, else ViewVertices = BaseVertices.
inline void BuildDome(DomeState& st, FakeWindow& win, int n, int a, int b, bool turn = false,
                      int width = 633, int height = 481) {
  SetDomeConstants(st, width, height);
  SizePolyhedronTables(st, static_cast<std::int16_t>(n));
  const int v0 = st.PolyVertexCount;
  BuildPolyhedronVertices(st);
  BuildPolyhedronTopology(st);
  st.LatticeA = static_cast<std::int16_t>(a);
  st.LatticeB = static_cast<std::int16_t>(b);
  BuildModelLattice(st);
  if (turn) {
    // The preset view of each N.
    const int csh[3] = {42, -113, 55}, csv[3] = {-19, -20, -35};
    win.SetValue("csh", csh[n - 3]);
    win.SetValue("csv", csv[n - 3]);
    ApplyTilt(st, csv[n - 3]);
    ApplySpin(st, csh[n - 3]);
  } else {
    for (int v = 1; v <= v0; ++v)
      for (int r = 1; r <= 3; ++r) st.ViewVertices(r, v) = st.BaseVertices(r, v);
  }
}

// Only step k selected.
inline void SelectStep(DomeState& st, int k) {
  for (int i = 1; i <= 7; ++i) st.StepOn(i) = i == k ? 1 : 0;
  st.AllSteps = 0;
  st.RunPause = 0;
}
