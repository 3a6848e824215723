#include "geometry/lattice.h"

// Placeholder bodies until the geometry engine lands.
void BuildModelLattice(DomeState&, Window&) {}
void CheckLatticeParameters(DomeState&, Window&, std::int16_t&, std::int16_t&) {}
int BarycentricCoordinate(const DomeState&, int, int, int) { return 0; }
double BarycentricCoordinate(const DomeState&, double, double, int) { return 0; }
void ClassifyOutsidePoint(DomeState&, int, int) {}
std::string FormatRight(long value, int) { return std::to_string(value); }
std::string FormatSigned(double, int) { return {}; }
