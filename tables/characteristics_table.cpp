// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "core/numbers.h"
#include "geometry/lattice.h"
#include "tables/density_entry.h"
#include "tables/tables.h"

namespace {

const char* const kCharacteristicsHeader[] = {
    " Nombres de Faces (F), d'Arêtes (A)",
    "         et de Sommets (S),",
    "     en fonction de N, a et b",
    "",
    " si dôme normal  :    F     A     S",
    " si dôme  dual   :    S     A     F",
    "N  a  b  Densité     F/S    A    S/F",
    "",
};

// Faces and edges of the generating polyhedron for N = 3, 4, 5.
struct Generator {
  int N;
  int Faces;
  int Edges;
};
constexpr Generator kGenerators[] = {{3, 4, 6}, {4, 8, 12}, {5, 20, 30}};

// «4 32  2  1092      8736 13104  4370»: N, a, b, T, then F, A, S of the normal dome.
std::string CharacteristicsRow(const Generator& g, const DensityPair& d) {
  const int faces = g.Faces * d.T;
  const int edges = g.Edges * d.T;
  const int vertices = edges - faces + 2;  // Euler: S − A + F = 2
  return std::to_string(g.N) + FormatRight(d.A, 3) + FormatRight(d.B, 3) + "  " + FormatRight(d.T, 4) + "    " +
         FormatRight(faces, 6) + FormatRight(edges, 6) + FormatRight(vertices, 6);
}

}  // namespace

std::vector<std::string> CharacteristicsRows(DomeState& st) {
  const int count = CollectDensities(st);
  std::vector<std::string> rows(std::begin(kCharacteristicsHeader), std::end(kCharacteristicsHeader));
  for (int i = 1; i <= count; ++i) {
    const auto entry = ReadDensityEntry(st.TableEntries(i));
    if (!entry) continue;  // only CollectDensities writes the entries
    for (const Generator& g : kGenerators) rows.push_back(CharacteristicsRow(g, *entry));
    rows.push_back("");
  }
  return rows;
}
