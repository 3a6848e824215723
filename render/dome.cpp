// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/dome.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry/record_text.h"
#include "render/animation_frames.h"
#include "render/covered_fills.h"
#include "render/dome_points.h"
#include "render/dome_tables.h"
#include "render/dual_faces.h"
#include "render/frame_crew.h"
#include "render/frame_picture.h"
#include "render/shades_ahead.h"
#include "render/shading.h"
#include "render/sphere_points.h"
#include "render/view.h"

namespace {

const char* const kCaptionStep6 = "Etude et visualisation des dômes géodésiques : étape finale n° 6";
constexpr Rgb kBlack = MakeRgb(0, 0, 0);
// Once a picture has taken this long, the canvas is shown after every face.
constexpr double kRefreshAfterSeconds = 3;
// About what the points of one face of the largest dome take: how long a helper at a face
// is given to finish it before the caller works it out itself.
constexpr double kFaceSeconds = 100e-6;

// The counts of the run, read once: an N typed while events run cannot take the drawing
// outside the tables sized for this run.
struct Counts {
  int F0 = 0, V0 = 0, N = 0, P = 0;
  double R = 0;
};

Counts ReadCounts(const DomeState& st) {
  Counts c;
  c.F0 = std::min({static_cast<int>(st.PolyFaceCount), st.FaceVertices.Size()});
  c.V0 = std::min<int>(st.PolyVertexCount, st.ViewVertices.Cols());
  c.N = std::min<int>(st.FacesPerVertex, st.VertexFaces.Rows());
  c.P = st.ModelPointCount;
  c.R = st.Circumradius;
  return c;
}

// The position p of face f in the ring of its k-th vertex: the face text turned to begin
// with that vertex is one of VertexFaces(1..N, v).
int RingPosition(const DomeState& st, const FaceFrame& frame, int k, int ringSize) {
  const int v = frame.Number[k - 1];
  const std::string turned = FaceText({v, frame.Number[k % 3], frame.Number[(k + 1) % 3]});
  if (v > st.VertexFaces.Cols()) return 0;
  for (int p = 1; p <= ringSize; ++p)
    if (st.VertexFaces(p, v) == turned) return p;
  return 0;
}

// a = 1, b = 0: the small triangles are the faces of the polyhedron itself.
void DrawPolyhedronFaces(DomeState& st, Canvas& canvas, DomeOutput& out, const Counts& n, const Pass& pass) {
  for (int f = 1; f <= n.F0; ++f) {
    int v[3];
    bool ok = true;
    for (int k = 1; k <= 3; ++k) ok = (v[k - 1] = FaceVertexNumber(st.FaceVertices(f), k, n.V0)) != 0 && ok;
    if (!ok) continue;
    double x[3], y[3], z[3];
    for (int k = 0; k < 3; ++k) {
      x[k] = st.ViewVertices(1, v[k]);
      y[k] = st.ViewVertices(2, v[k]);
      z[k] = st.ViewVertices(3, v[k]);
      if (pass.Turned) {
        const auto q = TurnAboutAxis(st, x[k], y[k], z[k], pass.Angle);
        x[k] = q[0]; y[k] = q[1]; z[k] = q[2];
      }
    }
    if (pass.Scene) {
      const ScenePoint corners[3] = {{x[0], y[0], z[0]}, {x[1], y[1], z[1]}, {x[2], y[2], z[2]}};
      out.AddScenePolygon(corners, 3, f == n.F0);
    }
    PixelPoint px[3];
    for (int k = 0; k < 3; ++k) px[k] = WorldToPixel(st, x[k], z[k]);
    bool front;
    double mx, my, mz;
    if (pass.Turned) {
      mx = (x[0] + x[1] + x[2]) / 3;
      my = (y[0] + y[1] + y[2]) / 3;
      mz = (z[0] + z[1] + z[2]) / 3;
      front = my > 0;
    } else {
      // The corners are 32-bit floats, and so are their sum and mean.
      const float ySum = static_cast<float>(static_cast<float>(y[0] + y[1]) + y[2]);
      front = ySum > 0;
      mx = static_cast<float>((x[0] + x[1] + x[2]) / 3);
      my = static_cast<float>((y[0] + y[1] + y[2]) / 3);
      mz = static_cast<float>((z[0] + z[1] + z[2]) / 3);
    }
    if (front) {
      canvas.SetFillColour(ComputeFaceColour(st, mx, my, mz));
      canvas.FillPolygonPx(px, 3);
    }
  }
}

// Work space of one pass, kept across faces to spare allocations.
struct FaceWork {
  std::vector<Vec3> Sphere;
  std::vector<PixelPoint> Pixel;
  std::vector<Vec3> Centre;
  std::vector<PendingFill> Fills;
};

// Another occurrence later in the table of this face faces the viewer, so filling this
// one would be covered by the same triangle again.
bool LaterOccurrenceFront(const DomeLattice& lat, const FaceWork& work, int j) {
  for (int next = lat.NextSame[j - 1]; next != 0; next = lat.NextSame[next - 1])
    if (work.Centre[next - 1][1] > 0) return true;
  return false;
}

// One face of the lattice branch: its points on the sphere, then each entry in table
// order (corner tables, scene line, wire frame or a pending fill).
void CarryFace(DomeState& st, Canvas& canvas, DomeOutput& out, const Counts& n, const DomeTables& tab,
               const Pass& pass, FaceWork& work, int f, int& record) {
  const DomeLattice& lat = tab.Shape->Lattice;
  const FaceFrame frame = ReadFaceFrame(st, f);
  if (!frame.Valid) return;
  const int entries = lat.EntryCount;
  const int points = static_cast<int>(lat.PointS.size());
  const int hexPerFace = std::max(0, n.P - 3);
  double maxY = -1;
  const double density = st.Density;
  for (int i = 0; i < points; ++i) {
    Vec3 q = CarryWithWeights(frame, tab.Shape->Weight[i], density);
    if (pass.Turned) q = TurnAboutAxis(st, q[0], q[1], q[2], pass.Angle);
    work.Sphere[i] = PushOntoSphere(n.R, q);
    maxY = std::max(maxY, work.Sphere[i][1]);
  }
  // No centroid has y above the highest point's: a face turned away needs nothing more
  // unless its triangles go to the scene file or the corner tables.
  const bool drawing = (pass.WireFrame || pass.Fill) && maxY > 0;
  if (!drawing && !pass.Scene && !pass.CornerTables) return;
  if (drawing && pass.Fill)
    for (int i = 0; i < points; ++i) work.Pixel[i] = WorldToPixel(st, work.Sphere[i][0], work.Sphere[i][2]);
  for (int j = 1; j <= entries; ++j) {
    const auto& e = lat.EntryPoints[j - 1];
    work.Centre[j - 1] = Centroid(work.Sphere[e[0]], work.Sphere[e[1]], work.Sphere[e[2]]);
  }
  for (int j = 1; j <= entries; ++j) {
    const auto& e = lat.EntryPoints[j - 1];
    const Vec3& c = work.Centre[j - 1];
    if (pass.CornerTables) {
      for (int k = 1; k <= 3; ++k) {
        if (lat.CornerEntry[k - 1] != j) continue;
        ++record;
        if (record > st.NgonVertices.Cols() || st.NgonVertices.Rows() < 5) continue;
        const double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        for (int r = 0; r < 3; ++r) st.NgonVertices(r + 1, record) = static_cast<float>(n.R * c[r] / length);
        st.NgonVertices(4, record) = static_cast<float>(frame.Number[k - 1]);
        st.NgonVertices(5, record) = static_cast<float>(RingPosition(st, frame, k, n.N));
      }
      const int h = hexPerFace * (f - 1) + (j + 5) / 6;
      const int m = (j - 1) % 6 + 1;
      if (h <= st.HexagonVertices.Size3())
        for (int r = 0; r < 3; ++r) st.HexagonVertices(r + 1, m, h) = c[r];
    }
    if (pass.Scene) {
      const Vec3 &s1 = work.Sphere[e[0]], &s2 = work.Sphere[e[1]], &s3 = work.Sphere[e[2]];
      const ScenePoint corners[3] = {{s1[0], s1[1], s1[2]}, {s2[0], s2[1], s2[2]}, {s3[0], s3[1], s3[2]}};
      out.AddScenePolygon(corners, 3, f == n.F0 && j == entries);
    }
    if (!drawing || !(c[1] > 0)) continue;
    // A later occurrence of the same triangle has the same corners, and so the same
    // black lines: an edge is drawn once.
    if (!pass.EveryOccurrence && LaterOccurrenceFront(lat, work, j)) continue;
    if (pass.WireFrame) {
      const Vec3 &s1 = work.Sphere[e[0]], &s2 = work.Sphere[e[1]], &s3 = work.Sphere[e[2]];
      canvas.DrawLine(s1[0], s1[2], s2[0], s2[2], kBlack);
      canvas.DrawLine(s2[0], s2[2], s3[0], s3[2], kBlack);
      canvas.DrawLine(s3[0], s3[2], s1[0], s1[2], kBlack);
    } else if (pass.Fill) {
      PendingFill fill;
      for (int k = 0; k < 3; ++k) fill.Corner[k] = work.Pixel[e[k]];
      fill.Count = 3;
      fill.Centre = c;
      fill.Face = f;
      fill.NearEdge = lat.NearEdge[j - 1] != 0;
      work.Fills.push_back(fill);
    }
  }
}

}  // namespace

// What the front triangles of a picture are worked out from, fixed when it starts: a
// helper may still be at a face when the record has moved on.
struct FrontInput {
  std::shared_ptr<const FaceTriangles> Shape;
  std::vector<FaceFrame> Frames;  // face f at f − 1
  FrameTurn Turn;
  PixelMapping ToPixel;
  double R = 0, Density = 1;
};

// The front triangles of one face, each once: of the entries of the face that name the
// same triangle (same points, so the same pixels), the last that faces the viewer, which
// is the one a fill of every entry in table order leaves on top; in table order.
void FrontTrianglesOfFace(const FrontInput& in, int f, DomeTables::Work& work, std::vector<PendingFill>& fills) {
  fills.clear();
  const FaceFrame& frame = in.Frames[f - 1];
  if (!frame.Valid) return;
  const FaceTriangles& shape = *in.Shape;
  const DomeLattice& lat = shape.Lattice;
  const int points = static_cast<int>(lat.PointS.size());
  work.X.resize(lat.PointS.size());
  work.Y.resize(lat.PointS.size());
  work.Z.resize(lat.PointS.size());
  work.Pixel.resize(lat.PointS.size());

  // Turn and push the points. A point faces the viewer with its flat point, so a face
  // whose flat points all lie behind has nothing to fill.
  if (!in.Turn.On) {
    double maxY = -1;
    for (int i = 0; i < points && !(maxY > 0); ++i) {
      const std::array<int, 3>& u = shape.Weight[i];
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += u[k] * double(u[k] >= 0 ? frame.V[k][1] : frame.Unfolded[k][1]);
      maxY = std::max(maxY, sum / in.Density);
    }
    if (!(maxY > 0)) return;
  }
  const double* const weight[3] = {shape.WeightOf[0].data(), shape.WeightOf[1].data(), shape.WeightOf[2].data()};
  const double *x = work.X.data(), *y = work.Y.data(), *z = work.Z.data();
  if (!FacePointsOntoSphere(frame, weight, points, in.Density, in.Turn, in.R, work.X.data(), work.Y.data(),
                            work.Z.data()))
    return;
  PixelsOf(in.ToPixel, x, z, points, work.Pixel.data());

  // Test the centroids: the last front entry of each triangle.
  const int* const e[3] = {shape.EntryPoint[0].data(), shape.EntryPoint[1].data(), shape.EntryPoint[2].data()};
  // One bit an entry, 64 entries a word.
  const std::size_t words = (static_cast<std::size_t>(lat.EntryCount) + 63) / 64;
  work.Drawn.assign(words, 0);
  int drawn = 0;
  const int triangles = static_cast<int>(shape.TriangleStart.size()) - 1;
  for (int g = 0; g < triangles; ++g) {
    for (int at = shape.TriangleStart[g + 1] - 1; at >= shape.TriangleStart[g]; --at) {
      const int j = shape.TriangleEntry[at] - 1;
      // The mean of the heights, s/3, is above 0 exactly when s is above the least
      // positive double (a third of that one rounds to 0): no division.
      if (y[e[0][j]] + y[e[1][j]] + y[e[2][j]] > std::numeric_limits<double>::denorm_min()) {
        work.Drawn[static_cast<std::size_t>(j) / 64] |= std::uint64_t{1} << (j % 64);
        ++drawn;
        break;
      }
    }
  }

  // The fills, in table order, their centroids worked out together.
  work.Entry.resize(static_cast<std::size_t>(drawn));
  for (auto& picked : work.Picked) picked.resize(static_cast<std::size_t>(drawn));
  for (std::size_t w = 0, d = 0; w < words; ++w)
    for (std::uint64_t bits = work.Drawn[w]; bits != 0; bits &= bits - 1)
      work.Entry[d++] = static_cast<int>(64 * w) + std::countr_zero(bits);
  for (int k = 0; k < 3; ++k)
    for (int d = 0; d < drawn; ++d) work.Picked[k][d] = e[k][work.Entry[d]];
  work.Mean.resize(3 * static_cast<std::size_t>(drawn));
  const int* const picked[3] = {work.Picked[0].data(), work.Picked[1].data(), work.Picked[2].data()};
  CentroidsOf(picked, drawn, points, x, y, z, work.Mean.data());
  fills.resize(static_cast<std::size_t>(drawn));  // made in their places, not copied there
  for (int d = 0; d < drawn; ++d) {
    const int j = work.Entry[d];
    PendingFill& fill = fills[d];
    for (int k = 0; k < 3; ++k) fill.Corner[k] = work.Pixel[picked[k][d]];
    fill.Count = 3;
    fill.Centre = {work.Mean[3 * d], work.Mean[3 * d + 1], work.Mean[3 * d + 2]};
    fill.Face = f;
    fill.NearEdge = lat.NearEdge[j] != 0;
    if (fill.NearEdge) fill.Mix = PolygonMix(fill);  // for the covered ones, found after
  }
}

// The front triangles of every face, face by face in order, each face taken from the
// helpers when they have it ready and worked out here otherwise.
struct FrontJobs {
  FrontInput In;
  std::vector<DomeTables::Work> Work;
  std::vector<std::vector<PendingFill>> Fills;
};

// The centroids of every entry of face f, three coordinates each, as the corner tables
// hold them.
void CentroidsOfFace(const FrontInput& in, int f, DomeTables::Work& work, double* centre) {
  const FaceFrame& frame = in.Frames[f - 1];
  if (!frame.Valid) return;
  const FaceTriangles& shape = *in.Shape;
  const DomeLattice& lat = shape.Lattice;
  work.X.resize(lat.PointS.size());
  work.Y.resize(lat.PointS.size());
  work.Z.resize(lat.PointS.size());
  const double* const weight[3] = {shape.WeightOf[0].data(), shape.WeightOf[1].data(), shape.WeightOf[2].data()};
  FacePointsOntoSphere(frame, weight, static_cast<int>(lat.PointS.size()), in.Density, FrameTurn(), in.R,
                       work.X.data(), work.Y.data(), work.Z.data());
  const int* const e[3] = {shape.EntryPoint[0].data(), shape.EntryPoint[1].data(), shape.EntryPoint[2].data()};
  CentroidsOf(e, lat.EntryCount, static_cast<int>(lat.PointS.size()), work.X.data(), work.Y.data(), work.Z.data(), centre);
}

// With the centroids of a face, the helper works out the front hexagons of the dual drawn
// from them next (when the face's block of the tables is the face's entries in order).
struct CornerJobs {
  FrontInput In;
  std::vector<DomeTables::Work> Work;
  std::vector<std::vector<double>> Centre;
  struct Hexagons {
    bool Wanted = false;
    int PerFace = 0;
    double Radius = 0;
    std::vector<char> NearEdge;
    std::vector<std::vector<PendingFill>> Fills;  // face f at f − 1, by its helper
    std::vector<char> Finished;                   // the caller's alone: face f's helper is done
  } Dual;

  void WorkOutFace(int i) {
    CentroidsOfFace(In, i + 1, Work[i], Centre[i].data());
    Dual.Fills[i].clear();
    if (Dual.Wanted && In.Frames[i].Valid)
      FrontHexagonFills(Dual.Radius, In.ToPixel, Centre[i].data(), Dual.PerFace * i + 1, Dual.PerFace, Dual.NearEdge,
                        Dual.Fills[i]);
  }
};

const std::vector<PendingFill>* HexagonsWorkedAhead(DomeTables& tab, int f, const double* block, int count,
                                                    double radius, const PixelMapping& toPixel,
                                                    const std::vector<char>& nearEdge) {
  const CornerJobs* jobs = tab.LastCorners.get();
  if (!jobs || !jobs->Dual.Wanted || f < 1 || f > static_cast<int>(jobs->Dual.Finished.size())) return nullptr;
  const CornerJobs::Hexagons& dual = jobs->Dual;
  if (!dual.Finished[f - 1] || count != dual.PerFace || radius != dual.Radius || !(toPixel == jobs->In.ToPixel) ||
      nearEdge != dual.NearEdge)
    return nullptr;
  // Worked out from exactly the corners the dual reads.
  const std::vector<double>& centre = jobs->Centre[f - 1];
  if (centre.size() != 18 * static_cast<std::size_t>(count) ||
      std::memcmp(centre.data(), block, centre.size() * sizeof(double)) != 0)
    return nullptr;
  return &dual.Fills[f - 1];
}


namespace {

struct FrontFaces {
  std::shared_ptr<FrontJobs> Jobs;  // holds the faces the helpers worked out
  std::vector<std::vector<PendingFill>*> Faces;
};

FrontInput FrontInputOf(const DomeState& st, const Counts& n, const DomeTables& tab, const Pass& pass) {
  FrontInput in{tab.Shape, {}, FrameTurn(st, pass), PixelMapping(st), n.R, double(st.Density)};
  for (int f = 1; f <= n.F0; ++f) in.Frames.push_back(ReadFaceFrame(st, f));
  return in;
}

FrontFaces FrontTriangles(const DomeState& st, const Counts& n, DomeTables& tab, TaskTeam& team, const Pass& pass) {
  FrontInput in = FrontInputOf(st, n, tab, pass);
  if (ShadesAhead::Free(tab.LastFront)) tab.LastFront->In = std::move(in);
  else tab.LastFront = std::make_shared<FrontJobs>(FrontJobs{std::move(in), {}, {}});
  const std::shared_ptr<FrontJobs> jobs = tab.LastFront;
  jobs->Work.resize(static_cast<std::size_t>(n.F0));
  jobs->Fills.resize(static_cast<std::size_t>(n.F0));
  auto offer = std::make_shared<TaskTeam::Offer>(n.F0, [jobs](int i) {
    FrontTrianglesOfFace(jobs->In, i + 1, jobs->Work[i], jobs->Fills[i]);
  });
  team.Post(offer);
  tab.Scratch.resize(static_cast<std::size_t>(n.F0));
  tab.FaceFills.resize(static_cast<std::size_t>(n.F0));
  FrontFaces out{jobs, std::vector<std::vector<PendingFill>*>(static_cast<std::size_t>(n.F0))};
  auto& faces = out.Faces;
  // Every face is wanted before painting: the caller takes what no helper has taken, then
  // gives the helpers the time of a face to finish theirs.
  while (offer->TakeUpTo(n.F0 - 1)) {
  }
  for (int i = 0; i < n.F0; ++i) {
    if (offer->DoneSoon(i, kFaceSeconds)) {
      faces[i] = &jobs->Fills[i];
    } else {
      FrontTrianglesOfFace(jobs->In, i + 1, tab.Scratch[i], tab.FaceFills[i]);
      faces[i] = &tab.FaceFills[i];
    }
  }
  team.Withdraw(offer);
  return out;
}


// Paints the fills face by face, letting events run before each face. The face tint of
// the drawing request is read there: a tint chosen meanwhile holds from that face on. The
// shades come from the helpers when ready in the tint in force, else are worked out here.
// The fills covered by later ones are found while the helpers start (their shades are
// worked out all the same).
void PaintAhead(const DomeState& st, Canvas& canvas, RunHost& host, DomeTables& tab, TaskTeam& team,
                const std::vector<std::vector<PendingFill>*>& faces, double t0) {
  std::size_t count = 0;
  for (const auto* face : faces) count += face->size();
  // The centres are asked for in drawing order, one after another.
  std::size_t face = 0, within = 0;
  ShadesAhead shades(tab, team, FaceShading(st, InColour(st.Drawing)), count, [&](std::size_t) {
    while (within == faces[face]->size()) {
      ++face;
      within = 0;
    }
    return (*faces[face])[within++].Centre;
  });
  MarkCoveredFills(faces);
  std::size_t k = 0;  // the fill in drawing order
  for (std::size_t f = 0; f < faces.size(); ++f) {
    host.LetEventsRun();
    if (host.RunStopped()) break;  // stopped, or the program is ending: the picture is left unfinished
    const FaceShading now(st, InColour(st.Drawing));
    for (const PendingFill& fill : *faces[f]) {
      const std::size_t at = k++;
      if (fill.Covered) continue;
      canvas.SetFillColour(shades.Colour(at, now));
      canvas.FillPolygonPx(fill.Corner.data(), fill.Count);
    }
    if (host.MonotonicSeconds() - t0 > kRefreshAfterSeconds) canvas.ShowProgress();
  }
}

// The corner tables alone, for the dual (no line drawn, no scene line): the centroids of
// every entry on every face, worked out ahead face by face by the helpers, while events
// run once a face as in the plain pass.
void FillCornerTables(DomeState& st, Canvas& canvas, RunHost& host, const Counts& n, DomeTables& tab, double t0) {
  const DomeLattice& lat = tab.Shape->Lattice;
  const int entries = lat.EntryCount;
  const int hexPerFace = std::max(0, n.P - 3);
  FrontInput in{tab.Shape, {}, FrameTurn(st, Pass{}), PixelMapping(st), n.R, double(st.Density)};
  for (int f = 1; f <= n.F0; ++f) in.Frames.push_back(ReadFaceFrame(st, f));
  if (ShadesAhead::Free(tab.LastCorners)) tab.LastCorners->In = std::move(in);
  else tab.LastCorners = std::make_shared<CornerJobs>(CornerJobs{std::move(in), {}, {}, {}});
  const std::shared_ptr<CornerJobs> jobs = tab.LastCorners;
  jobs->Work.resize(static_cast<std::size_t>(n.F0));
  jobs->Centre.resize(static_cast<std::size_t>(n.F0));
  for (auto& c : jobs->Centre) c.resize(3 * static_cast<std::size_t>(entries));
  // Face f's block of the tables holds its entries in order.
  const bool blocks = entries == 6 * hexPerFace && entries > 0 && n.F0 * hexPerFace <= st.HexagonVertices.Size3() &&
                      st.HexagonVertices.Size1() == 3 && st.HexagonVertices.Size2() == 6;
  CornerJobs::Hexagons& dual = jobs->Dual;
  dual.Wanted = blocks;
  dual.PerFace = hexPerFace;
  dual.Radius = st.Circumradius;
  dual.NearEdge = HexagonsNearEdge(st);
  dual.Fills.resize(static_cast<std::size_t>(n.F0));
  dual.Finished.assign(static_cast<std::size_t>(n.F0), 0);
  TaskTeam& team = PictureTeam(st);
  auto offer = std::make_shared<TaskTeam::Offer>(n.F0, [jobs](int i) { jobs->WorkOutFace(i); });
  team.Post(offer);

  // The corners met on a face, in the order of their entries.
  std::vector<std::pair<int, int>> corners;  // (j, k)
  for (int k = 1; k <= 3; ++k)
    if (lat.CornerEntry[k - 1] != 0) corners.push_back({lat.CornerEntry[k - 1], k});
  std::stable_sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  tab.Scratch.resize(static_cast<std::size_t>(n.F0));
  std::vector<double> own(3 * static_cast<std::size_t>(entries));
  // The caller takes its share of the faces no helper has taken yet, then goes through
  // them in order.
  while (offer->TakeUpTo(n.F0 - 1)) {
  }
  int record = 0;
  for (int f = 1; f <= n.F0; ++f) {
    host.LetEventsRun();
    if (host.RunStopped()) break;  // stopped, or the program is ending: the picture is left unfinished
    const FaceFrame& frame = jobs->In.Frames[f - 1];
    if (frame.Valid) {
      while (!offer->Done(f - 1) && offer->TakeUpTo(f - 1)) {
      }
      const double* centre = jobs->Centre[f - 1].data();
      if (offer->DoneSoon(f - 1, kFaceSeconds)) {
        dual.Finished[f - 1] = 1;
      } else {
        CentroidsOfFace(jobs->In, f, tab.Scratch[f - 1], own.data());
        centre = own.data();
      }
      // Hexagon h, corner m of entry j: the face's block of the table holds x, y, z of each
      // entry in entry order.
      const int first = hexPerFace * (f - 1) + 1;
      if (entries == 6 * hexPerFace && entries > 0 && first + hexPerFace - 1 <= st.HexagonVertices.Size3() &&
          st.HexagonVertices.Size1() == 3 && st.HexagonVertices.Size2() == 6) {
        std::copy(centre, centre + 3 * entries, &st.HexagonVertices(1, 1, first));
      } else {
        for (int j = 1; j <= entries; ++j) {
          const int h = hexPerFace * (f - 1) + (j + 5) / 6, m = (j - 1) % 6 + 1;
          if (h > st.HexagonVertices.Size3()) break;
          for (int r = 0; r < 3; ++r) st.HexagonVertices(r + 1, m, h) = centre[3 * (j - 1) + r];
        }
      }
      for (const auto& [j, k] : corners) {
        ++record;
        if (record > st.NgonVertices.Cols() || st.NgonVertices.Rows() < 5) continue;
        const double* c = centre + 3 * (j - 1);
        const double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        for (int r = 0; r < 3; ++r) st.NgonVertices(r + 1, record) = static_cast<float>(n.R * c[r] / length);
        st.NgonVertices(4, record) = static_cast<float>(frame.Number[k - 1]);
        st.NgonVertices(5, record) = static_cast<float>(RingPosition(st, frame, k, n.N));
      }
    }
    if (host.MonotonicSeconds() - t0 > kRefreshAfterSeconds) canvas.ShowProgress();
  }
  team.Withdraw(offer);
}

// Paints the fills face by face, letting events run before each face; the face tint is
// read there, so a tint chosen meanwhile holds from the next face on.
void PaintFills(const DomeState& st, Canvas& canvas, RunHost& host, const Counts& n, const std::vector<PendingFill>& fills,
                double t0) {
  std::size_t next = 0;
  for (int f = 1; f <= n.F0; ++f) {
    host.LetEventsRun();
    if (host.RunStopped()) return;  // stopped, or the program is ending: the picture is left unfinished
    const FaceShading shading(st, InColour(st.Drawing));
    for (; next < fills.size() && fills[next].Face == f; ++next) {
      const PendingFill& fill = fills[next];
      if (fill.Covered) continue;
      canvas.SetFillColour(shading.Colour(fill.Centre[0], fill.Centre[1], fill.Centre[2]));
      canvas.FillPolygonPx(fill.Corner.data(), fill.Count);
    }
    if (host.MonotonicSeconds() - t0 > kRefreshAfterSeconds) canvas.ShowProgress();
  }
}

// The lattice branch: every entry of the triangle table carried onto every face. The
// scene lines, the corner tables and the wire frame go through the table in its order;
// the filled picture keeps of each triangle the one fill that shows.
void DrawLatticeFaces(DomeState& st, Canvas& canvas, RunHost& host, DomeOutput& out, const Counts& n, const Pass& pass) {
  DomeTables& tab = DomeTablesOf(st);
  const DomeLattice& lat = tab.Shape->Lattice;
  int record = 0;  // records of NgonVertices written so far
  const double t0 = host.MonotonicSeconds();
  FaceWork work;
  work.Sphere.resize(lat.PointS.size());
  work.Pixel.resize(lat.PointS.size());
  work.Centre.resize(lat.EntryCount);

  if (!pass.Fill && !pass.WireFrame && !pass.Scene && pass.CornerTables) {
    FillCornerTables(st, canvas, host, n, tab, t0);
    return;
  }
  if (!pass.Fill) {
    for (int f = 1; f <= n.F0; ++f) {
      host.LetEventsRun();
      if (host.RunStopped()) return;  // stopped, or the program is ending: the picture is left unfinished
      CarryFace(st, canvas, out, n, tab, pass, work, f, record);
      if (host.MonotonicSeconds() - t0 > kRefreshAfterSeconds) canvas.ShowProgress();
    }
    return;
  }
  if (pass.EveryOccurrence) {
    for (int f = 1; f <= n.F0; ++f) CarryFace(st, canvas, out, n, tab, pass, work, f, record);
    PaintFills(st, canvas, host, n, work.Fills, t0);
    return;
  }
  // The scene lines and the corner tables of every entry, then the picture.
  if (pass.Scene || pass.CornerTables) {
    Pass data = pass;
    data.Fill = false;
    for (int f = 1; f <= n.F0; ++f) CarryFace(st, canvas, out, n, tab, data, work, f, record);
  }
  // Turn and push the points, test the centroids, then fill the front triangles.
  TaskTeam& team = PictureTeam(st);
  const FrontFaces front = FrontTriangles(st, n, tab, team, pass);
  PaintAhead(st, canvas, host, tab, team, front.Faces, t0);
}

bool SameFaceFrame(const FaceFrame& a, const FaceFrame& b) {
  return a.Valid == b.Valid && a.Number == b.Number && a.V == b.V && a.Unfolded == b.Unfolded;
}

bool SameFrontInput(const FrontInput& a, const FrontInput& b) {
  const FrameTurn &s = a.Turn, &t = b.Turn;
  if (a.Shape != b.Shape || a.R != b.R || a.Density != b.Density || !(a.ToPixel == b.ToPixel) || s.On != t.On ||
      s.Kx != t.Kx || s.Ky != t.Ky || s.Kz != t.Kz || s.C != t.C || s.S != t.S || s.OneLessC != t.OneLessC ||
      a.Frames.size() != b.Frames.size())
    return false;
  for (std::size_t f = 0; f < a.Frames.size(); ++f)
    if (!SameFaceFrame(a.Frames[f], b.Frames[f])) return false;
  return true;
}

// One frame of the animation worked out ahead: its front triangles face by face, those a
// later one covers, and their shades in the tint in force when the frame was offered.
struct AheadFrame {
  std::optional<FrontInput> In;
  std::optional<FaceShading> Shading;
  std::vector<DomeTables::Work> Work;
  std::vector<std::vector<PendingFill>> Fills;  // face f at f − 1
  std::vector<Rgb> Colour;                      // fill after fill, in drawing order
  FramePicture Whole;

  void WorkOut() {
    const std::size_t faces = In->Frames.size();
    Work.resize(faces);
    Fills.resize(faces);
    std::vector<std::vector<PendingFill>*> order(faces);
    for (std::size_t f = 0; f < faces; ++f) {
      FrontTrianglesOfFace(*In, static_cast<int>(f) + 1, Work[f], Fills[f]);
      order[f] = &Fills[f];
    }
    MarkCoveredFills(order);
    Colour.clear();
    for (const auto& face : Fills)
      for (const PendingFill& fill : face)
        Colour.push_back(fill.Covered ? Rgb{} : Shading->Colour(fill.Centre[0], fill.Centre[1], fill.Centre[2]));
    if (!Whole.Begin()) return;
    std::size_t k = 0;
    for (const auto& face : Fills)
      for (const PendingFill& fill : face)
        if (!Whole.Fill(fill, Colour[k++])) return;
    Whole.Pictured = true;
  }

  // The fills of faces [from, to) on the canvas, in the shades worked out ahead.
  void PaintFaces(Canvas& canvas, std::size_t from, std::size_t to) const {
    std::size_t k = 0;
    for (std::size_t f = 0; f < from; ++f) k += Fills[f].size();
    for (std::size_t f = from; f < to; ++f)
      for (const PendingFill& fill : Fills[f]) {
        const std::size_t at = k++;
        if (fill.Covered) continue;
        canvas.SetFillColour(Colour[at]);
        canvas.FillPolygonPx(fill.Corner.data(), fill.Count);
      }
  }
};

// The frames of the lattice branch, a few ahead of the one painted worked out by the
// frame crew from what the record held when they were offered. A frame whose record has
// changed since (an event let run between faces) is drawn the plain way.
class FramesAhead {
 public:
  FramesAhead(DomeState& st, const Counts& n, const DomeDrawOptions& options, int helpers)
      : st_(st), n_(n), options_(options), lead_(helpers + 1), slots_(static_cast<std::size_t>(lead_) + 1),
        crew_(helpers, kAnimationFrames, [this](int i) { Slot(i).WorkOut(); }) {}

  // Paints frame i as the lattice branch would; false, nothing painted, when its work
  // does not stand for the record as it is.
  bool Paint(Canvas& canvas, RunHost& host, const Pass& pass, int i) {
    const double t0 = host.MonotonicSeconds();
    DomeTables& tab = DomeTablesOf(st_);
    crew_.Claim(i);
    OfferUpTo(canvas, std::min(i + lead_, kAnimationFrames - 1));
    const FrontInput now = FrontInputOf(st_, n_, tab, pass);
    if (!crew_.Await(i)) return false;
    AheadFrame& frame = Slot(i);
    if (!SameFrontInput(*frame.In, now)) return false;
    // As the plain pass paints: events let run before each face, the tint read there.
    // While every face keeps the shades worked out ahead and no picture is to be shown
    // half drawn, the frame drawn apart stands for them; else the faces gone by are
    // painted and the rest follow one by one.
    bool apart = frame.Whole.Ready(canvas);
    std::size_t k = 0;
    for (std::size_t f = 0; f < frame.Fills.size(); ++f) {
      const std::vector<PendingFill>& face = frame.Fills[f];
      host.LetEventsRun();
      if (host.RunStopped()) {
        if (apart) frame.PaintFaces(canvas, 0, f);
        return true;
      }
      const FaceShading shading(st_, InColour(st_.Drawing));
      const bool ready = shading.InColour() == frame.Shading->InColour();
      if (apart && !ready) {
        frame.PaintFaces(canvas, 0, f);
        apart = false;
      }
      if (apart) {
        k += face.size();
      } else {
        for (const PendingFill& fill : face) {
          const std::size_t at = k++;
          if (fill.Covered) continue;
          canvas.SetFillColour(ready ? frame.Colour[at]
                                     : shading.Colour(fill.Centre[0], fill.Centre[1], fill.Centre[2]));
          canvas.FillPolygonPx(fill.Corner.data(), fill.Count);
        }
      }
      if (host.MonotonicSeconds() - t0 > kRefreshAfterSeconds) {
        if (apart) frame.PaintFaces(canvas, 0, f + 1);
        apart = false;
        canvas.ShowProgress();
      }
    }
    if (apart && !canvas.PutPicture(frame.Whole.Picture)) frame.PaintFaces(canvas, 0, frame.Fills.size());
    return true;
  }

 private:
  AheadFrame& Slot(int i) { return slots_[static_cast<std::size_t>(i) % slots_.size()]; }
  // Frames up to last get their input, read here from the record, and go to the crew.
  void OfferUpTo(const Canvas& canvas, int last) {
    for (int i = crew_.Offered(); i <= last; i = crew_.Offered()) {
      AheadFrame& frame = Slot(i);
      frame.In.emplace(FrontInputOf(st_, n_, DomeTablesOf(st_), AnimationFramePass(st_, options_, i)));
      frame.Shading.emplace(st_, InColour(st_.Drawing));
      frame.Whole.Offer(canvas);
      crew_.Offer(i);
    }
  }

  DomeState& st_;
  const Counts n_;
  const DomeDrawOptions options_;
  const int lead_;                  // frames offered beyond the one painted
  std::vector<AheadFrame> slots_;   // frame i in i mod (lead + 1)
  FrameCrew crew_;                  // ends before the slots go
};

void DrawFrames(DomeState& st, Canvas& canvas, RunHost& host, DomeOutput& out, const DomeDrawOptions& options) {
  const Counts n = ReadCounts(st);
  const bool onePoint = LatticeOfOnePoint(st);
  const int helpers = FrameCrew::Helpers(st.Drawing.Files.Gif);
  std::unique_ptr<FramesAhead> ahead;
  if (!onePoint && !options.FillEveryOccurrence && helpers > 0) {
    ahead = std::make_unique<FramesAhead>(st, n, options, helpers);
  }
  DrawAnimationFrames(st, canvas, host, out, options, DomeShape::Normal, [&](const Pass& pass, int frame) {
    canvas.SetFillStyle(FillStyle::Solid);
    ComputeLights(st);
    canvas.ClearCanvas();
    if (onePoint) DrawPolyhedronFaces(st, canvas, out, n, pass);
    else if (!ahead || !ahead->Paint(canvas, host, pass, frame)) DrawLatticeFaces(st, canvas, host, out, n, pass);
  });
}

}  // namespace

void DrawDomeFrames(DomeState& st, Canvas& canvas, RunHost& host, DomeOutput& out, const DomeDrawOptions& options) {
  DrawFrames(st, canvas, host, out, options);
}

void DrawDome(DomeState& st, Canvas& canvas, RunHost& host, DomeOutput& out, PassKind kind,
              const DomeDrawOptions& options) {
  const Counts n = ReadCounts(st);
  const bool step5 = StepSelected(st, 5), step6 = StepSelected(st, 6), step7 = StepSelected(st, 7);
  const bool shaded = kind == PassKind::Shaded;
  Pass pass;
  pass.WireFrame = !shaded && step5;
  pass.Fill = shaded && step6;
  // The sequencer opens the scene file just before the shaded pass; only that pass writes
  // and closes it (a wire-frame pass of the all-steps run would come before the opening).
  pass.Scene = shaded && step6 && out.SceneWanted();
  pass.EveryOccurrence = options.FillEveryOccurrence;

  st.HexagonVertices.Resize(3, 6, n.F0 * std::max(0, n.P - 3));
  canvas.SetFillStyle(FillStyle::Solid);
  ComputeLights(st);
  if (shaded) {
    canvas.ClearCanvas();
    host.SetCaption(kCaptionStep6);
    host.RefreshWindow();
  }

  if (LatticeOfOnePoint(st)) {
    // The polyhedron's own faces, filled in both passes; no corner table.
    Pass faces = pass;
    faces.Fill = true;
    DrawPolyhedronFaces(st, canvas, out, n, faces);
  } else {
    pass.CornerTables = step7;
    DrawLatticeFaces(st, canvas, host, out, n, pass);
  }

  canvas.RefreshCanvas();
  if (options.PictureFiles && !step7 && st.Drawing.Files.Picture) out.SavePicture(canvas);
  if (pass.Scene) out.CloseScene();
  if (options.PictureFiles && shaded && step6 && st.GifMode == 1) DrawFrames(st, canvas, host, out, options);
}
