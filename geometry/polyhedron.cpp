#include "geometry/polyhedron.h"

// Placeholder bodies until the geometry engine lands.
void BuildPolyhedronVertices(DomeState&) {}
void BuildPolyhedronTopology(DomeState&) {}
void OrientFaces(DomeState&) {}
std::int16_t OppositeVertex(const DomeState&, const std::string&, const std::string&, const std::string&) { return 0; }
