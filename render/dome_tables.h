// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small triangles of the dome as tables built once per lattice and kept for every
// redraw: the lattice points a face carries with their weights, the entries of the
// triangle table by point number, and for each small triangle the entries that name it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/canvas.h"
#include "core/dome_state.h"
#include "render/covered_fills.h"
#include "render/dome_points.h"
#include "render/task_team.h"
#include "render/view.h"

// The triangles of the model face, the same on every face; never changed once built, so
// helper threads may read them while the record changes.
struct FaceTriangles {
  DomeLattice Lattice;
  // BarycentricCoordinate(s, t, 1..3) of lattice point i (numbered from 0).
  std::vector<std::array<int, 3>> Weight;
  // The entries of one face that name the same small triangle, in table order: triangle g
  // holds the entry numbers TriangleEntry[TriangleStart[g] .. TriangleStart[g + 1]).
  std::vector<int> TriangleStart, TriangleEntry;
  // The same read coordinate by coordinate, for the lanes of the vector unit: weight k of
  // point i at WeightOf[k][i], point k of entry j at EntryPoint[k][j − 1].
  std::array<std::vector<double>, 3> WeightOf;
  std::array<std::vector<int>, 3> EntryPoint;
};

struct DomeTables {
  std::shared_ptr<const FaceTriangles> Shape;

  // What they were built from: the lattice (one that is built again is another) and the
  // counts of the record.
  struct Source {
    std::shared_ptr<const ModelLattice> Lattice;
    int P = 0, Density = 0, A = 0, B = 0;
  } From;

  // Work space of the redraws, one for each face of the polyhedron, kept between them to
  // spare allocations.
  struct Work {
    std::vector<double> X, Y, Z;  // the points on the sphere
    std::vector<PixelPoint> Pixel;
    std::vector<std::uint64_t> Drawn;  // entry j at bit j mod 64 of word j / 64
    std::vector<int> Entry;                  // the entries filled, from 0
    std::array<std::vector<int>, 3> Picked;  // their points
    std::vector<double> Mean;                // their centroids, x, y, z after x, y, z
  };
  std::vector<Work> Scratch;
  std::vector<std::vector<PendingFill>> FaceFills;

  // The helper threads of the pictures, started on first use and handed on to the tables
  // of the next lattice.
  std::unique_ptr<TaskTeam> Team;
  // How many helpers to use when set (≥ 0), in place of PictureHelpers: for measuring.
  int ChosenHelpers = -1;
  // What the last picture handed its helpers, taken again by the next one once no helper
  // holds it (defined with the pictures).
  std::shared_ptr<struct FrontJobs> LastFront;
  std::shared_ptr<struct ShadeJobs> LastShades;
  std::shared_ptr<struct CornerJobs> LastCorners;
};

// The front hexagons of face f worked out by a helper with the corner tables of the last
// picture, when the block of HexagonVertices at block (count hexagons) holds exactly the
// corners it worked from, for this radius, pixel mapping and edge flags; null otherwise.
const std::vector<PendingFill>* HexagonsWorkedAhead(DomeTables& tab, int f, const double* block, int count,
                                                    double radius, const PixelMapping& toPixel,
                                                    const std::vector<char>& nearEdge);

// The tables of the dome that st holds, built anew when its lattice has changed since.
DomeTables& DomeTablesOf(DomeState& st);
// How many helper threads the pictures of the dome use beside the caller: only where they
// pay for the processor time they take.
int PictureHelpers(const DomeState& st);
constexpr int kHelpedDensity = 256;
// The helper threads kept with them, as many as PictureHelpers tells.
TaskTeam& PictureTeam(DomeState& st);

// (u1·C1 + u2·C2 + u3·C3) ÷ T with the weights u of the point, as CarryOntoFace computes it.
inline Vec3 CarryWithWeights(const FaceFrame& frame, const std::array<int, 3>& u, double density) {
  Vec3 q{};
  for (int r = 0; r < 3; ++r) {
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
      const float corner = u[k] >= 0 ? frame.V[k][r] : frame.Unfolded[k][r];
      sum += u[k] * double(corner);
    }
    q[r] = sum / density;
  }
  return q;
}
