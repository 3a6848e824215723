// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/dome_tables.h"

#include <algorithm>
#include <memory>

#include "geometry/lattice.h"

namespace {

// The part of the record the tables read: the lattice, which never changes once built,
// and the counts and weights read beside it.
DomeTables::Source SourceOf(const DomeState& st) {
  DomeTables::Source s;
  s.Lattice = st.Lattice;
  s.P = st.ModelPointCount;
  s.Density = st.Density;
  s.A = st.LatticeA;
  s.B = st.LatticeB;
  return s;
}

bool BuiltFrom(const DomeTables::Source& s, const DomeState& st) {
  return s.Lattice == st.Lattice && s.P == st.ModelPointCount && s.Density == st.Density && s.A == st.LatticeA &&
         s.B == st.LatticeB;
}

void Build(FaceTriangles& tab, const DomeState& st) {
  tab.Lattice = ReadDomeLattice(st);
  const DomeLattice& lat = tab.Lattice;
  tab.Weight.resize(lat.PointS.size());
  for (std::size_t i = 0; i < lat.PointS.size(); ++i)
    for (int k = 1; k <= 3; ++k) tab.Weight[i][k - 1] = BarycentricCoordinate(st, lat.PointS[i], lat.PointT[i], k);

  for (int k = 0; k < 3; ++k) {
    tab.WeightOf[k].resize(lat.PointS.size());
    for (std::size_t i = 0; i < lat.PointS.size(); ++i) tab.WeightOf[k][i] = tab.Weight[i][k];
    tab.EntryPoint[k].resize(lat.EntryPoints.size());
    for (std::size_t j = 0; j < lat.EntryPoints.size(); ++j) tab.EntryPoint[k][j] = lat.EntryPoints[j][k];
  }

  // NextSame chains the entries of one triangle; a chain starts at an entry no other
  // entry points to.
  const int entries = lat.EntryCount;
  std::vector<char> follows(static_cast<std::size_t>(entries), 0);
  for (int j = 1; j <= entries; ++j)
    if (lat.NextSame[j - 1] != 0) follows[lat.NextSame[j - 1] - 1] = 1;
  for (int j = 1; j <= entries; ++j) {
    if (follows[j - 1]) continue;
    tab.TriangleStart.push_back(static_cast<int>(tab.TriangleEntry.size()));
    for (int e = j; e != 0; e = lat.NextSame[e - 1]) tab.TriangleEntry.push_back(e);
  }
  tab.TriangleStart.push_back(static_cast<int>(tab.TriangleEntry.size()));
}

}  // namespace

DomeTables& DomeTablesOf(DomeState& st) {
  if (!st.RenderTables || !BuiltFrom(st.RenderTables->From, st)) {
    auto tab = std::make_shared<DomeTables>();
    tab->From = SourceOf(st);
    auto shape = std::make_shared<FaceTriangles>();
    Build(*shape, st);
    tab->Shape = std::move(shape);
    if (st.RenderTables) {
      tab->Team = std::move(st.RenderTables->Team);
      tab->ChosenHelpers = st.RenderTables->ChosenHelpers;
    }
    st.RenderTables = std::move(tab);
  }
  return *st.RenderTables;
}

int PictureHelpers(const DomeState& st) {
  // Measured with bench_plain_fill (BM_StepHelpers): below T = 256 triangles a face a
  // helper's wake-ups cost what it saves; above, one helper at an eighth of the jobs saves
  // a tenth or more of the picture's time for at most an eighth more processor time, while
  // more helpers or a larger share spend over a fifth more processor time than the picture
  // takes.
  return st.Density >= kHelpedDensity ? 1 : 0;
}

TaskTeam& PictureTeam(DomeState& st) {
  DomeTables& tab = DomeTablesOf(st);
  const int helpers = tab.ChosenHelpers >= 0 ? tab.ChosenHelpers : PictureHelpers(st);
  if (!tab.Team || tab.Team->Helpers() != helpers) tab.Team = std::make_unique<TaskTeam>(helpers);
  return *tab.Team;
}
