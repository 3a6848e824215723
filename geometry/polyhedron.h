// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generating polyhedron: its vertices on the common sphere and its topology.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/dome_state.h"

// Vertices of the tetrahedron, octahedron or icosahedron (N = 3, 4, 5) into BaseVertices,
// and Circumradius. BaseVertices must already hold V0 columns.
void BuildPolyhedronVertices(DomeState& st);
// The same vertices as unit vectors in double precision, for the builders' figures, where
// the float golden ratio would make equal struts differ.
std::vector<std::array<double, 3>> PolyhedronVertexDirections(int facesPerVertex);

// EdgeList, FaceVerticesSorted, FaceVertices (oriented), VertexNeighbours, VertexFaces,
// AdjacencyTriplets, all as fixed-width texts.
void BuildPolyhedronTopology(DomeState& st);
void OrientFaces(DomeState& st);
// The third vertex of the other face on edge x–y, z being the vertex of the known face.
std::int16_t OppositeVertex(const DomeState& st, const std::string& x, const std::string& y, const std::string& z);

// The counts F0 = 4N/(6−N), E0 = 6N/(6−N), V0 = 12/(6−N) for N = 3, 4 or 5, and the
// polyhedron tables made anew, empty, for them (what every drawing does before it builds).
void SizePolyhedronTables(DomeState& st, std::int16_t n);
