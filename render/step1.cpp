// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/step1.h"

#include <string>

#include "core/numbers.h"
#include "render/face_corners.h"
#include "render/view.h"

namespace {

// Draws the starting polyhedron as a flat picture, in layers where later ones cover earlier ones:
// sphere outline, grey front faces, numbered vertices, then edges. View coordinates 1 and 3 give
// the position in the picture, and the sign of a face's mean depth decides front or back. Vertices
// and faces are numbered from 1.
constexpr const char* kStep1Caption = "Etude et visualisation des dômes géodésiques : étape préparatoire n° 1";
constexpr Rgb kSphereColour = MakeRgb(100, 100, 255);
constexpr Rgb kVertexColour = MakeRgb(255, 0, 0);
constexpr Rgb kFrontEdgeColour = MakeRgb(255, 0, 0);
constexpr Rgb kBackEdgeColour = MakeRgb(255, 200, 200);

}  // namespace

void DrawStep1(DomeState& st, Canvas& canvas, RunHost& host) {
  canvas.ClearCanvas();
  host.SetCaption(kStep1Caption);
  host.RefreshWindow();

  canvas.DrawCircle(0, 0, st.Circumradius, kSphereColour);

  // Front faces in greys that grow lighter with height.
  for (int k = 1; k <= st.PolyFaceCount; ++k) {
    const std::array<int, 3> v = FaceCorners(st, k);
    const float my = FaceMeanDepth(st, v);
    const double zSum = static_cast<double>(st.ViewVertices(3, v[0])) + st.ViewVertices(3, v[1]) +
                        st.ViewVertices(3, v[2]);
    const float mz = static_cast<float>(zSum / 3.0);
    PixelPoint corners[3];
    for (int i = 0; i < 3; ++i) corners[i] = WorldToPixel(st, st.ViewVertices(1, v[i]), st.ViewVertices(3, v[i]));
    if (my > 0) {
      // The grey rises linearly with height: mz equal to WorldBottom gives 180, and a face higher
      // by WorldTop gives 220.
      const int g = static_cast<int>(RoundHalfEven(180.0 + 40.0 * (mz - st.WorldBottom) / st.WorldTop));
      canvas.SetFillColour(MakeRgb(g, g, g));
      canvas.FillPolygonPx(corners, 3);
    }
  }

  // Vertices behind are marked too, after the fills so that no grey face hides them.
  for (int v = 1; v <= st.PolyVertexCount; ++v) {
    const double x = st.ViewVertices(1, v), z = st.ViewVertices(3, v);
    canvas.PlotPoint(x, z, kVertexColour);
    // A number as printed: a blank, the digits, a blank (" 7 ").
    std::string label(1, ' ');
    label += std::to_string(v);
    label += ' ';
    canvas.PrintLabel(x, z, label);
  }

  // Every edge on top, so the pale back edges cross the grey front faces.
  for (int k = 1; k <= st.PolyFaceCount; ++k) {
    const std::array<int, 3> v = FaceCorners(st, k);
    // A mean depth of exactly 0 counts as back, as in the fill loop. An edge shared by two faces
    // is drawn twice, so the higher-numbered face sets its final colour.
    const Rgb colour = FaceMeanDepth(st, v) > 0 ? kFrontEdgeColour : kBackEdgeColour;
    // Overwritten for each face, so the last face's colour remains after the loop.
    st.EdgeColorText = std::to_string(colour);
    for (int i = 0; i < 3; ++i) {
      const int from = v[i], to = v[(i + 1) % 3];
      canvas.DrawLine(st.ViewVertices(1, from), st.ViewVertices(3, from), st.ViewVertices(1, to),
                      st.ViewVertices(3, to), colour);
    }
  }

  canvas.RefreshCanvas();
}
