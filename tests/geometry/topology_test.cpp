// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "geometry/polyhedron.h"
#include "geometry/record_text.h"
#include "polyhedron_tables.h"

namespace {

using Texts = std::vector<std::string>;

// The order is fixed: the tables get their sizes before anything is written to them, and the
// vertices are in place before the topology is built.
DomeState Built(int n, int gif = 0) {
  DomeState st;
  SizePolyhedronTablesFor(st, n, gif);
  BuildPolyhedronVertices(st);
  BuildPolyhedronTopology(st);
  return st;
}

// Copies entries 1 to count, so out[0] is entry 1. count may run past the entries in use: the
// tetrahedron has 4 vertices, and its neighbour entries 5 and 6 read as empty texts.
Texts Entries(const Table1<std::string>& table, int count) {
  Texts out;
  for (int i = 1; i <= count; ++i) out.push_back(table(i));
  return out;
}

// The faces around vertex v in their stored order. The position in the ring is the first index and
// the vertex the second.
Texts Ring(const DomeState& st, int v) {
  Texts out;
  for (int k = 1; k <= st.FacesPerVertex; ++k) out.push_back(st.VertexFaces(k, v));
  return out;
}

std::array<double, 3> Point(const DomeState& st, int v) {
  return {st.BaseVertices(1, v), st.BaseVertices(2, v), st.BaseVertices(3, v)};
}

// A face keeps its turning direction in FaceVertices, while FaceVerticesSorted holds the same face
// in ascending order at the same index: face 2 is 01-04-02 and 01-02-04.
TEST(PolyhedronTopology, Tetrahedron) {
  const DomeState st = Built(3);
  EXPECT_EQ(Entries(st.EdgeList, 6), (Texts{"01-02", "01-03", "01-04", "02-03", "02-04", "03-04"}));
  EXPECT_EQ(Entries(st.FaceVertices, 4), (Texts{"01-02-03", "01-04-02", "01-03-04", "02-04-03"}));
  EXPECT_EQ(Entries(st.FaceVerticesSorted, 4), (Texts{"01-02-03", "01-02-04", "01-03-04", "02-03-04"}));
  EXPECT_EQ(Entries(st.VertexNeighbours, 6), (Texts{"02-03-04", "01-03-04", "01-02-04", "01-02-03", "", ""}));
  // Each face ends with the middle vertex of the next: 03, 04, then 02, which closes the ring. The
  // rings here start with the lowest-numbered face that holds the vertex, turned so that the
  // vertex leads.
  EXPECT_EQ(Ring(st, 1), (Texts{"01-02-03", "01-03-04", "01-04-02"}));
  EXPECT_EQ(Ring(st, 2), (Texts{"02-03-01", "02-01-04", "02-04-03"}));
  EXPECT_EQ(Ring(st, 3), (Texts{"03-01-02", "03-02-04", "03-04-01"}));
  EXPECT_EQ(Ring(st, 4), (Texts{"04-02-01", "04-01-03", "04-03-02"}));
  // A face of the tetrahedron leaves out one vertex, and all three neighbouring faces meet there,
  // so the triplet repeats it.
  EXPECT_EQ(Entries(st.AdjacencyTriplets, 4), (Texts{"04-04-04", "03-03-03", "02-02-02", "01-01-01"}));
}

TEST(PolyhedronTopology, Octahedron) {
  const DomeState st = Built(4);
  EXPECT_EQ(Entries(st.FaceVertices, 8), (Texts{"01-02-03", "01-06-02", "01-03-05", "01-05-06", "02-04-03",
                                                "02-06-04", "03-04-05", "04-06-05"}));
  // Vertex 4 is missing because it is the opposite end of the axis through vertex 1.
  EXPECT_EQ(st.VertexNeighbours(1), "02-03-05-06");
  EXPECT_EQ(Ring(st, 1), (Texts{"01-02-03", "01-03-05", "01-05-06", "01-06-02"}));
  // 6 vertices with 4 edges each, every edge counted from both ends: 6 · 4 / 2 = 12.
  EXPECT_EQ(st.EdgeList.Size(), 12);
  EXPECT_EQ(st.EdgeList(12), "05-06");
}

TEST(PolyhedronTopology, Icosahedron) {
  const DomeState st = Built(5);
  EXPECT_EQ(Entries(st.EdgeList, 30),
            (Texts{"01-02", "01-03", "01-04", "01-05", "01-09", "02-03", "02-05", "02-06", "02-07", "03-04",
                   "03-06", "03-08", "04-08", "04-09", "04-11", "05-07", "05-09", "05-12", "06-07", "06-08",
                   "06-10", "07-10", "07-12", "08-10", "08-11", "09-11", "09-12", "10-11", "10-12", "11-12"}));
  EXPECT_EQ(Entries(st.FaceVertices, 20),
            (Texts{"01-02-03", "01-05-02", "01-03-04", "01-04-09", "01-09-05", "02-06-03", "02-05-07",
                   "02-07-06", "03-08-04", "03-06-08", "04-08-11", "04-11-09", "05-12-07", "05-09-12",
                   "06-07-10", "06-10-08", "07-12-10", "08-10-11", "09-11-12", "10-12-11"}));
  EXPECT_EQ(Ring(st, 1), (Texts{"01-02-03", "01-03-04", "01-04-09", "01-09-05", "01-05-02"}));
  // Place k of a triplet belongs to vertex k of the face. For 01-02-03, edge 02-03 leads to 06
  // (face 02-06-03), edge 01-03 to 04 (01-03-04) and edge 01-02 to 05 (01-05-02).
  EXPECT_EQ(Entries(st.AdjacencyTriplets, 20),
            (Texts{"06-04-05", "07-03-09", "08-09-02", "11-05-03", "12-02-04", "08-01-07", "12-06-01",
                   "10-03-05", "11-01-06", "10-04-02", "10-09-03", "12-01-08", "10-02-09", "11-07-01",
                   "12-08-02", "11-03-07", "11-06-05", "12-04-06", "10-05-04", "09-08-07"}));
  EXPECT_EQ(st.VertexNeighbours(1), "02-03-04-05-09");
  // Edge 02-03 belongs to faces 01-02-03 and 02-06-03; leaving out 01 gives 6.
  EXPECT_EQ(OppositeVertex(st, "03", "02", "01"), 6);
}

// The parameter is the pair N, animation mode.
class TopologyInvariants : public ::testing::TestWithParam<std::array<int, 2>> {};

// Checks rules that hold for any of the solids instead of listed tables, so a change in numbering
// that keeps the tables consistent with each other passes here and shows up only in the tests with
// literal texts.
TEST_P(TopologyInvariants, FacesRingsAndAdjacency) {
  const int n = GetParam()[0];
  const DomeState st = Built(n, GetParam()[1]);
  const int f0 = st.PolyFaceCount, v0 = st.PolyVertexCount;
  EXPECT_EQ(st.FaceVertices(1), "01-02-03");
  EXPECT_EQ(st.FaceVerticesSorted(1), "01-02-03");

  Texts sorted = Entries(st.FaceVerticesSorted, f0);
  // Two-digit numbers make the order of the texts the same as the numeric order of the vertices;
  // "9" would sort after "10".
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
  for (int f = 1; f <= f0; ++f) {
    SCOPED_TRACE("face " + std::to_string(f) + " " + st.FaceVertices(f));
    const std::string& text = st.FaceVertices(f);
    ASSERT_EQ(text.size(), 8u);
    std::array<int, 3> ids{FaceVertexNumber(text, 1), FaceVertexNumber(text, 2), FaceVertexNumber(text, 3)};
    // The smallest vertex leads. Turning a face to get there keeps its direction, which swapping
    // two vertices would reverse.
    EXPECT_EQ(ids[0], *std::min_element(ids.begin(), ids.end()));
    std::array<int, 3> asc = ids;
    std::sort(asc.begin(), asc.end());
    EXPECT_EQ(st.FaceVerticesSorted(f), VertexText(asc[0]) + "-" + VertexText(asc[1]) + "-" + VertexText(asc[2]));

    // (B − A) × (C − A) points toward the centre.
    const auto a = Point(st, ids[0]), b = Point(st, ids[1]), c = Point(st, ids[2]);
    const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, ac[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double cross[3] = {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2], ab[0] * ac[1] - ab[1] * ac[0]};
    // The sum of the three corners points from the centre out through the face, so a negative
    // product means an inward normal. For the plain tetrahedron's first face the cross product is
    // (−4, −4, 4) and the sum (1, 1, −1), which gives −12.
    const double dot = cross[0] * (a[0] + b[0] + c[0]) + cross[1] * (a[1] + b[1] + c[1]) + cross[2] * (a[2] + b[2] + c[2]);
    EXPECT_LT(dot, 0);

    // Across the edge opposite each vertex lies a vertex of another face, off this one.
    const std::string& adj = st.AdjacencyTriplets(f);
    for (int k = 1; k <= 3; ++k) {
      const int w = FaceVertexNumber(adj, k);
      EXPECT_TRUE(w >= 1 && w <= v0);
      EXPECT_EQ(std::count(ids.begin(), ids.end(), w), 0) << "triplet " << adj;
      // ids counts from 0, so for k = 1 these are the second and third vertices, the edge opposite
      // the first. Together with w they must form a face of the table.
      std::array<int, 3> other{ids[k % 3], ids[(k + 1) % 3], w};
      std::sort(other.begin(), other.end());
      const std::string otherText = VertexText(other[0]) + "-" + VertexText(other[1]) + "-" + VertexText(other[2]);
      EXPECT_NE(std::find(sorted.begin(), sorted.end(), otherText), sorted.end()) << otherText;
    }
  }

  for (int v = 1; v <= v0; ++v) {
    SCOPED_TRACE("vertex " + std::to_string(v));
    const Texts ring = Ring(st, v);
    Texts neighbours;
    for (int k = 1; k <= n; ++k) {
      const std::string& face = ring[k - 1];
      // The remainder takes the last face back to the first, so the ring is checked as closed.
      const std::string& next = ring[k % n];
      EXPECT_EQ(FaceVertexNumber(face, 1), v);
      EXPECT_EQ(face.substr(6, 2), next.substr(3, 2)) << face << " then " << next;
      // Each ring entry is one of the oriented faces, turned.
      const std::string turns[3] = {face, face.substr(3) + "-" + face.substr(0, 2),
                                    face.substr(6) + "-" + face.substr(0, 5)};
      // Only the three turns are accepted. A mirrored text such as 01-03-02 for 01-02-03 would
      // name the same vertices but face the other way.
      bool found = false;
      for (int f = 1; f <= f0; ++f)
        for (const std::string& t : turns) found = found || st.FaceVertices(f) == t;
      EXPECT_TRUE(found) << face;
      neighbours.push_back(face.substr(3, 2));
    }
    // The middle vertices are the N neighbours of v.
    std::sort(neighbours.begin(), neighbours.end());
    // VertexNeighbours is ascending while the ring goes round the vertex, hence the sort before
    // joining.
    std::string joined;
    for (const std::string& x : neighbours) joined += (joined.empty() ? "" : "-") + x;
    EXPECT_EQ(st.VertexNeighbours(v), joined);
  }
}

INSTANTIATE_TEST_SUITE_P(BothScales, TopologyInvariants,
                         ::testing::Values(std::array<int, 2>{3, 0}, std::array<int, 2>{4, 0}, std::array<int, 2>{5, 0},
                                           std::array<int, 2>{3, 1}, std::array<int, 2>{4, 1}, std::array<int, 2>{5, 1}));

// Scaling moves no vertex relative to the others, so the texts must match exactly. The counts come
// from the normal record, and a table of another size in the small one would not go unnoticed
// where its entries are missing.
TEST(PolyhedronTopology, TheAnimationScaleGivesTheSameTables) {
  for (int n : {3, 4, 5}) {
    SCOPED_TRACE(n);
    const DomeState normal = Built(n, 0), small = Built(n, 1);
    const int f0 = normal.PolyFaceCount;
    EXPECT_EQ(Entries(small.EdgeList, normal.PolyEdgeCount), Entries(normal.EdgeList, normal.PolyEdgeCount));
    EXPECT_EQ(Entries(small.FaceVertices, f0), Entries(normal.FaceVertices, f0));
    EXPECT_EQ(Entries(small.AdjacencyTriplets, f0), Entries(normal.AdjacencyTriplets, f0));
    for (int v = 1; v <= normal.PolyVertexCount; ++v) EXPECT_EQ(Ring(small, v), Ring(normal, v));
  }
}

}  // namespace
