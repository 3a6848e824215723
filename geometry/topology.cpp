// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry/polyhedron.h"

#include <algorithm>
#include <array>
#include <vector>

#include "geometry/record_text.h"

namespace {

constexpr int kMaxVertices = 12;

// A face as three vertex numbers in the order of its text.
using Face = std::array<int, 3>;

bool Holds(const Face& f, int v) { return f[0] == v || f[1] == v || f[2] == v; }

// Directed edge x→y: y directly follows x in the face's cycle.
bool RunsThrough(const Face& cycle, int x, int y) {
  for (int k = 0; k < 3; ++k)
    if (cycle[k] == x && cycle[(k + 1) % 3] == y) return true;
  return false;
}

double SquaredDistance(const DomeState& st, int i, int j) {
  double d2 = 0;
  for (int r = 1; r <= 3; ++r) {
    const double d = static_cast<double>(st.BaseVertices(r, i)) - st.BaseVertices(r, j);
    d2 += d * d;
  }
  return d2;
}

// Used only should no earlier face share an edge: turn the face so that its cross
// product points toward the centre, as every other face does.
Face OrientByGeometry(const DomeState& st, const Face& f) {
  double ab[3], ac[3], centroid[3];
  for (int r = 0; r < 3; ++r) {
    const double a = st.BaseVertices(r + 1, f[0]);
    ab[r] = st.BaseVertices(r + 1, f[1]) - a;
    ac[r] = st.BaseVertices(r + 1, f[2]) - a;
    centroid[r] = a + st.BaseVertices(r + 1, f[1]) + st.BaseVertices(r + 1, f[2]);
  }
  const double cross[3] = {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2], ab[0] * ac[1] - ab[1] * ac[0]};
  const double dot = cross[0] * centroid[0] + cross[1] * centroid[1] + cross[2] * centroid[2];
  return dot > 0 ? Face{f[0], f[2], f[1]} : f;
}

}  // namespace

void BuildPolyhedronTopology(DomeState& st) {
  const int n = st.FacesPerVertex;
  const int v0 = st.PolyVertexCount, e0 = st.PolyEdgeCount, f0 = st.PolyFaceCount;
  if (n < 3 || n > 5 || v0 > kMaxVertices || st.BaseVertices.Cols() < v0) return;
  if (st.EdgeList.Size() < e0 || st.VertexNeighbours.Size() < v0 || st.FaceVertices.Size() < f0 ||
      st.FaceVerticesSorted.Size() < f0 || st.AdjacencyTriplets.Size() < f0 || st.VertexFaces.Rows() < n ||
      st.VertexFaces.Cols() < v0)
    return;

  // 1. The shortest distance between two vertices.
  double d2min = 10000;
  for (int i = 1; i <= v0 - 1; ++i)
    for (int j = i + 1; j <= v0; ++j) d2min = std::min(d2min, SquaredDistance(st, i, j));

  // 2. Edges: the pairs at that distance; the 10 % margin absorbs float rounding and
  // makes the test blind to the scale of the vertices.
  bool joined[kMaxVertices + 1][kMaxVertices + 1] = {};
  std::vector<std::array<int, 2>> edges;
  for (int i = 1; i <= v0 - 1; ++i)
    for (int j = i + 1; j <= v0; ++j)
      if (SquaredDistance(st, i, j) < 1.1 * d2min && static_cast<int>(edges.size()) < e0) {
        joined[i][j] = joined[j][i] = true;
        edges.push_back({i, j});
        st.EdgeList(static_cast<int>(edges.size())) = VertexText(i) + "-" + VertexText(j);
      }

  // 3. Neighbours of each vertex, in edge order.
  for (int v = 1; v <= v0; ++v) {
    std::string text;
    int found = 0;
    for (const auto& e : edges) {
      if (found == n) break;
      if (e[0] != v && e[1] != v) continue;
      if (found++ > 0) text += "-";
      text += VertexText(e[0] == v ? e[1] : e[0]);
    }
    st.VertexNeighbours(v) = text;
  }

  // 4. Faces: each triangle of joined vertices, found from its two smallest vertices.
  std::vector<std::string> faceTexts;
  for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
    const int i = edges[e][0], j = edges[e][1];
    int facesOfEdge = 0;
    for (int k = j + 1; k <= v0 && facesOfEdge < 2; ++k)
      if (joined[i][k] && joined[j][k]) {
        faceTexts.push_back(FaceText({i, j, k}));
        ++facesOfEdge;
      }
  }
  // Every field has a fixed width, so the plain text order is the order of the numbers.
  std::sort(faceTexts.begin(), faceTexts.end());
  for (int k = 1; k <= f0 && k <= static_cast<int>(faceTexts.size()); ++k)
    st.FaceVerticesSorted(k) = st.FaceVertices(k) = faceTexts[k - 1];

  // 5. One orientation for all faces.
  OrientFaces(st);

  // 6. The faces at each vertex, in face order.
  std::vector<std::vector<Face>> gathered(v0 + 1);
  for (int f = 1; f <= f0; ++f) {
    const Face face = FaceVertexNumbers(st.FaceVertices(f));
    for (int v : face)
      if (v >= 1 && v <= v0 && static_cast<int>(gathered[v].size()) < n) gathered[v].push_back(face);
  }

  // 7. The ring around each vertex: from the first face, step over the edge v–n to the
  // face that does not hold p, and so on once around.
  for (int v = 1; v <= v0; ++v) {
    const std::vector<Face>& faces = gathered[v];
    if (faces.empty()) continue;
    std::vector<Face> ring{faces.front()};
    const Face& first = faces.front();
    const int at = first[0] == v ? 0 : first[1] == v ? 1 : 2;
    int p = first[(at + 1) % 3], next = first[(at + 2) % 3];
    while (static_cast<int>(ring.size()) < n) {
      auto it = std::find_if(faces.begin(), faces.end(),
                             [&](const Face& f) { return Holds(f, next) && !Holds(f, p); });
      if (it == faces.end()) break;
      ring.push_back(*it);
      const Face& f = *it;
      const int w = f[0] != v && f[0] != next ? f[0] : f[1] != v && f[1] != next ? f[1] : f[2];
      p = next;
      next = w;
    }
    for (int k = 1; k <= static_cast<int>(ring.size()); ++k) {
      const Face& f = ring[k - 1];
      const int from = f[0] == v ? 0 : f[1] == v ? 1 : 2;
      st.VertexFaces(k, v) = FaceText({f[from], f[(from + 1) % 3], f[(from + 2) % 3]});
    }
  }

  // 8. Across each edge of a face, the far vertex of the neighbouring face.
  for (int f = 1; f <= f0; ++f) {
    const std::string& text = st.FaceVertices(f);
    if (text.size() < 8) continue;
    const Face v = FaceVertexNumbers(text);
    const std::string a = VertexText(v[0]), b = VertexText(v[1]), c = VertexText(v[2]);
    st.AdjacencyTriplets(f) = FaceText({OppositeVertex(st, b, c, a), OppositeVertex(st, a, c, b), OppositeVertex(st, a, b, c)});
  }
}

void OrientFaces(DomeState& st) {
  const int f0 = std::min<int>(st.PolyFaceCount, st.FaceVerticesSorted.Size());
  if (f0 < 1 || st.FaceVertices.Size() < f0) return;

  std::vector<Face> cycles;
  cycles.push_back(FaceVertexNumbers(st.FaceVerticesSorted(1)));
  st.FaceVertices(1) = FaceText(cycles.front());
  for (int k = 2; k <= f0; ++k) {
    const Face sorted = FaceVertexNumbers(st.FaceVerticesSorted(k));
    const int a = sorted[0], b = sorted[1], c = sorted[2];
    // The first face oriented before that shares the edge a–b or c–a (b–c is not looked at);
    // a shared edge must be run through the other way.
    auto it = std::find_if(cycles.begin(), cycles.end(), [&](const Face& f) {
      return RunsThrough(f, a, b) || RunsThrough(f, b, a) || RunsThrough(f, c, a) || RunsThrough(f, a, c);
    });
    Face cycle;
    if (it == cycles.end())
      cycle = OrientByGeometry(st, sorted);
    else if (RunsThrough(*it, a, b) || RunsThrough(*it, c, a))
      cycle = {a, c, b};
    else
      cycle = {a, b, c};
    cycles.push_back(cycle);
    st.FaceVertices(k) = FaceText(cycle);
  }
}

std::int16_t OppositeVertex(const DomeState& st, const std::string& x, const std::string& y, const std::string& z) {
  const int vx = FaceVertexNumber(x, 1), vy = FaceVertexNumber(y, 1), vz = FaceVertexNumber(z, 1);
  const int m = std::min(vx, vy), big = std::max(vx, vy);
  for (int f = 1; f <= st.FaceVerticesSorted.Size(); ++f) {
    const Face face = FaceVertexNumbers(st.FaceVerticesSorted(f));
    // Sorted texts: m comes before M.
    const auto atM = std::find(face.begin(), face.end(), m);
    if (atM == face.end() || std::find(atM + 1, face.end(), big) == face.end() || Holds(face, vz)) continue;
    for (int v : face)
      if (v != m && v != big) return static_cast<std::int16_t>(v);
  }
  return 0;
}
