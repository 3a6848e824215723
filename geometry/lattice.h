#pragma once
// The (a, b) lattice of the model face: checks of a and b, point, segment and triangle
// records, and the barycentric weights that carry a lattice point onto a face.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/dome_state.h"
#include "core/window.h"

// The largest density T accepted: 30·T edges of an icosahedral dome must fit a signed
// 16-bit count (the integer part of 2^15 / 30).
constexpr std::int16_t kLatticeDensityLimit = 32768 / 30;
// The largest a that the checks and the tables accept (the record's MaxA at start-up).
constexpr int kLargestLatticeA = 33;

// Why N, a and b name no dome of the program, in French without a final stop («N doit
// valoir 3, 4 ou 5»), for the commands that take them as typed; nothing when they name one.
std::optional<std::string> DomeParametersReason(int facesPerVertex, int a, int b);

void BuildModelLattice(DomeState& st, Window& win);
void CheckLatticeParameters(DomeState& st, Window& win, std::int16_t& a, std::int16_t& b);
// Weight k (1..3) of lattice point (s, t); the three add up to Density.
int BarycentricCoordinate(const DomeState& st, int s, int t, int k);
double BarycentricCoordinate(const DomeState& st, double s, double t, int k);
void ClassifyOutsidePoint(DomeState& st, int s, int t);

// NeighbourSteps: the steps (Δs, Δt) to the six lattice neighbours, turning once around
// the point; set once at start-up.
void SetNeighbourSteps(DomeState& st);
