#pragma once
// The generating polyhedron: its vertices on the common sphere and its topology.

#include <cstdint>
#include <string>

#include "app/dome_state.h"

// Vertices of the tetrahedron, octahedron or icosahedron (N = 3, 4, 5) into BaseVertices,
// and Circumradius. BaseVertices must already hold V0 columns.
void BuildPolyhedronVertices(DomeState& st);

// EdgeList, FaceVerticesSorted, FaceVertices (oriented), VertexNeighbours, VertexFaces,
// AdjacencyTriplets, all as fixed-width texts.
void BuildPolyhedronTopology(DomeState& st);
void OrientFaces(DomeState& st);
// The third vertex of the other face on edge x–y, z being the vertex of the known face.
std::int16_t OppositeVertex(const DomeState& st, const std::string& x, const std::string& y, const std::string& z);
