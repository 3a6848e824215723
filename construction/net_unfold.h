// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dome's faces unfolded into flat pieces: each piece grows from a face across its
// edges, a face joining when it lies flat beside the piece without overlapping it and
// the piece still fits the bound. The edges crossed are the folds; the others are cut.

#include <array>
#include <functional>
#include <vector>

#include "construction/net_flat.h"
#include "construction/net_grid.h"
#include "geometry/dome_mesh.h"

// A face of the dome laid flat on its own. A triangle is flat; a face of the dual is not,
// and is laid as the triangles from a centre above its corners' mean, at the height where
// the angles around the centre make a full turn, so that the face lies flat on paper and
// folds only a little along the lines from the centre.
struct FlatFace {
  std::vector<Flat> corners;  // in the order of the face's points
  bool fanned = false;
  Flat centre;
  MeshPoint centreInSpace;
};
FlatFace LayFaceFlat(const DomeMesh& mesh, const std::vector<int>& face, bool fan);

// The edges of the mesh: each with its one or two sides (face, k: the side from corner k to k + 1).
struct MeshEdge {
  int p = 0, q = 0;
  int face[2] = {-1, -1};
  int side[2] = {-1, -1};
  bool Open() const { return face[1] < 0; }
};
struct MeshEdges {
  std::vector<MeshEdge> edges;
  std::vector<std::vector<int>> ofFace;  // the edge of each side of each face
};
MeshEdges EdgesOf(const DomeMesh& mesh);

struct PlacedFlatFace {
  int piece = -1;
  int parent = -1, parentSide = -1;
  std::vector<Flat> corners;
  Flat centre;
};

struct Unfolding {
  std::vector<FlatFace> shapes;
  std::vector<PlacedFlatFace> faces;
  std::vector<bool> fold;    // per edge of MeshEdges
  // Per edge: the face whose side carries the glue tab of a cut edge (-1 for a fold, an
  // open edge, or when no tabs were asked for), and the tab along its piece's axes.
  std::vector<int> tabFace;
  std::vector<Shape> tab;
  int pieceCount = 0;
};

// The tallest glue tab, in millimetres.
constexpr double kTabMm = 5;

// The tabs tried on an edge, from the tallest to a low, sharp one that slips into the
// notch between two faces: heights in millimetres, slants in radians.
struct TabTry {
  double height, slant;
};
std::vector<TabTry> TabTries(double edgeMm);

// The tab on the outer side of the edge p→q of a face (the face on its left): its hinge
// along the edge, its slanted sides at the slant given.
Shape TabOn(Flat p, Flat q, double height, double slant);

// A bound on a piece's extent, along its own axes, either way round; none when both are 0.
struct PieceBound {
  double width = 0, height = 0;
  bool Fits(double w, double h) const {
    if (width <= 0) return true;
    return (w <= width && h <= height) || (w <= height && h <= width);
  }
};

// shapes: LayFaceFlat of every face. With tabMillimetres (the scale, in millimetres per
// unit, at which the tabs are sized; 0 for none), a face joins a piece only when a tab
// fits on each side it shares with a face laid before it, which is where the tabs go.
Unfolding Unfold(const DomeMesh& mesh, const MeshEdges& edges, const std::vector<FlatFace>& shapes, PieceBound bound,
                 double tabMillimetres, const std::function<void(int done, int total)>& progress);

// The triangles that cover a placed face: the face itself, or its fan from the centre.
void FaceTriangles(const PlacedFlatFace& face, bool fanned, std::vector<std::array<Flat, 3>>& out);
