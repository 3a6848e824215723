// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction/hub_solid.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/repair_degeneracies.h>
#include <CGAL/Surface_mesh.h>

#include <cmath>
#include <numbers>

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using Mesh = CGAL::Surface_mesh<Point>;
using Vertex = Mesh::Vertex_index;

HubVector Scaled(const HubVector& p, double k) { return {p[0] * k, p[1] * k, p[2] * k}; }
HubVector Plus(const HubVector& p, const HubVector& q) { return {p[0] + q[0], p[1] + q[1], p[2] + q[2]}; }
HubVector Cross(const HubVector& p, const HubVector& q) {
  return {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
}
HubVector Unit(const HubVector& p) { return Scaled(p, 1 / std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2])); }
Vertex Add(Mesh& mesh, const HubVector& p) { return mesh.add_vertex(Point(p[0], p[1], p[2])); }

// A closed cylinder around the axis (unit) from along = from to along = to, its circle a
// polygon of the given sides, turned by phase (a part of one side) so that the corners of
// neighbouring solids do not meet. Added to mesh, wound outwards.
void AddCylinder(Mesh& mesh, const HubVector& axis, double from, double to, double radius, int sides, double phase) {
  // u, v, axis right-handed, so that the circle turns counter-clockwise about the axis.
  const HubVector helper = std::abs(axis[2]) < 0.9 ? HubVector{0, 0, 1} : HubVector{1, 0, 0};
  const HubVector u = Unit(Cross(helper, axis));
  const HubVector v = Cross(axis, u);
  const Vertex bottomCentre = Add(mesh, Scaled(axis, from)), topCentre = Add(mesh, Scaled(axis, to));
  std::vector<Vertex> bottom, top;
  for (int k = 0; k < sides; ++k) {
    const double turn = 2 * std::numbers::pi * (k + phase) / sides;
    const HubVector rim = Plus(Scaled(u, radius * std::cos(turn)), Scaled(v, radius * std::sin(turn)));
    bottom.push_back(Add(mesh, Plus(Scaled(axis, from), rim)));
    top.push_back(Add(mesh, Plus(Scaled(axis, to), rim)));
  }
  for (int k = 0; k < sides; ++k) {
    const std::size_t i = std::size_t(k), j = std::size_t((k + 1) % sides);
    mesh.add_face(bottom[i], bottom[j], top[j]);
    mesh.add_face(bottom[i], top[j], top[i]);
    mesh.add_face(bottomCentre, bottom[j], bottom[i]);
    mesh.add_face(topCentre, top[i], top[j]);
  }
}

// A ball of latitude rings around the centre, wound outwards.
Mesh Ball(double radius, int sides) {
  Mesh mesh;
  const int rings = sides / 2;
  const Vertex south = Add(mesh, {0, 0, -radius}), north = Add(mesh, {0, 0, radius});
  std::vector<std::vector<Vertex>> ring(std::size_t(rings - 1));
  for (int r = 1; r < rings; ++r) {
    const double latitude = std::numbers::pi * r / rings - std::numbers::pi / 2;
    for (int k = 0; k < sides; ++k) {
      const double turn = 2 * std::numbers::pi * (k + 0.5 * (r % 2)) / sides;
      ring[std::size_t(r - 1)].push_back(Add(mesh, {radius * std::cos(latitude) * std::cos(turn),
                                                    radius * std::cos(latitude) * std::sin(turn), radius * std::sin(latitude)}));
    }
  }
  for (int k = 0; k < sides; ++k) {
    const std::size_t i = std::size_t(k), j = std::size_t((k + 1) % sides);
    mesh.add_face(south, ring.front()[j], ring.front()[i]);
    mesh.add_face(north, ring.back()[i], ring.back()[j]);
  }
  for (std::size_t r = 0; r + 1 < ring.size(); ++r) {
    // Every other ring is turned by half a side: each quad is split towards the corner
    // of the next ring that lies between the two of this one.
    for (int k = 0; k < sides; ++k) {
      const std::size_t i = std::size_t(k), j = std::size_t((k + 1) % sides);
      const std::vector<Vertex>&low = ring[r], &high = ring[r + 1];
      if (r % 2 == 0) {
        mesh.add_face(low[i], low[j], high[j]);
        mesh.add_face(low[i], high[j], high[i]);
      } else {
        mesh.add_face(low[i], low[j], high[i]);
        mesh.add_face(low[j], high[j], high[i]);
      }
    }
  }
  return mesh;
}

HubSolidBuilding Failed(const HubPart& part) {
  return {std::nullopt, "Le moyeu " + part.letter + " n'a pas pu être assemblé en un volume fermé."};
}

}  // namespace

HubSolidBuilding BuildHubSolid(const HubPlan& plan, const HubPart& part) {
  const double outer = plan.outerRadius, depth = plan.settings.socketDepth;
  // A socket's bore and tube share their sides, the bore turned by half a side: each spoke
  // of the tube's mouth crosses the bore halfway between two of its corners, and a
  // quarter of a side away from where the bore's diagonal crosses the mouth (the bore
  // runs on past the mouth by a third of its depth).
  const int sides = CircleSides(outer);
  const auto phase = [](std::size_t socket) { return 0.31 + 0.07 * double(socket); };

  // The ball, then each socket's tube from behind the centre (its end inside the ball) to
  // the socket's mouth.
  Mesh body = Ball(plan.bodyRadius, sides);
  for (std::size_t s = 0; s < part.sockets.size(); ++s) {
    const HubSocket& socket = part.sockets[s];
    Mesh tube;
    AddCylinder(tube, socket.axis, -0.5 * outer, socket.boreStart + depth, outer, sides, phase(s));
    if (!PMP::corefine_and_compute_union(body, tube, body)) return Failed(part);
  }
  if (part.foot) {
    // A disc under the ball, from the foot's face up past the centre. A socket that goes
    // down through it keeps half its wall clear of the disc: no sliver of wall is left
    // between the disc's side and the bore.
    Mesh foot;
    AddCylinder(foot, {0, 0, 1}, part.footLevel, 0.31 * outer, plan.bodyRadius + plan.settings.wall, sides, 0.23);
    for (std::size_t s = 0; s < part.sockets.size(); ++s) {
      const HubSocket& socket = part.sockets[s];
      Mesh clearance;
      AddCylinder(clearance, socket.axis, socket.boreStart, socket.boreStart + depth * 4 / 3,
                  plan.boreRadius + plan.settings.wall / 2, sides, phase(s) + 0.25);
      if (!PMP::corefine_and_compute_difference(foot, clearance, foot)) return Failed(part);
    }
    if (!PMP::corefine_and_compute_union(body, foot, body)) return Failed(part);
  }

  // The bores, one wall apart from each other, all taken out at once; each runs on past
  // its socket's mouth so that the mouth is cut clean.
  Mesh bores;
  for (std::size_t s = 0; s < part.sockets.size(); ++s) {
    const HubSocket& socket = part.sockets[s];
    AddCylinder(bores, socket.axis, socket.boreStart, socket.boreStart + depth * 4 / 3, plan.boreRadius, sides,
                phase(s) + 0.5);
  }
  if (!PMP::corefine_and_compute_difference(body, bores, body)) return Failed(part);
  // Where two surfaces cross close to a corner, the crossing leaves needles a hair wide,
  // whose normals rounding to the file's floats would spoil: their short edges collapse.
  PMP::experimental::remove_almost_degenerate_faces(body, std::cos(179.0 / 180 * std::numbers::pi), 1000.0, 0.01);
  if (body.has_garbage()) body.collect_garbage();
  if (!CGAL::is_closed(body)) return Failed(part);

  // Without garbage, the vertices are numbered from 0 in order.
  HubSolid solid;
  for (const Vertex v : body.vertices()) {
    const Point& p = body.point(v);
    solid.points.push_back({CGAL::to_double(p.x()), CGAL::to_double(p.y()), CGAL::to_double(p.z())});
  }
  for (const Mesh::Face_index f : body.faces()) {
    std::array<int, 3> corners{};
    int k = 0;
    for (const Vertex v : CGAL::vertices_around_face(body.halfedge(f), body)) {
      if (k == 3) return Failed(part);
      corners[std::size_t(k++)] = int(v.idx());
    }
    if (k != 3) return Failed(part);
    solid.triangles.push_back(corners);
  }
  return {solid, ""};
}
