// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction/printable_hubs.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace {

HubVector Minus(const HubVector& p, const HubVector& q) { return {p[0] - q[0], p[1] - q[1], p[2] - q[2]}; }
double Dot(const HubVector& p, const HubVector& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; }
HubVector Cross(const HubVector& p, const HubVector& q) {
  return {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
}
HubVector Unit(const HubVector& p) {
  const double length = std::sqrt(Dot(p, p));
  return {p[0] / length, p[1] / length, p[2] / length};
}
HubVector At(const DomeMesh& mesh, int p) {
  const MeshPoint& m = mesh.points[std::size_t(p)];
  return {m.x, m.y, m.z};
}

// A number of millimetres as the texts write it: "50", "0,5".
std::string Millimetres(double value) {
  std::string text = std::to_string(std::round(value * 100) / 100);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

std::optional<std::string> OutOfRange(const char* what, double value, double largest) {
  if (std::isfinite(value) && value > 0 && value <= largest) return std::nullopt;
  return std::string(what) + " doit dépasser 0 mm sans aller au-delà de " + Millimetres(largest) + " mm.";
}

// The struts at every point: the other end and the edge's face count, from the faces.
struct Neighbour {
  int point = 0;
  int faces = 0;
};

std::vector<std::vector<Neighbour>> NeighboursOf(const DomeMesh& mesh) {
  std::map<std::pair<int, int>, int> faceCount;
  for (const std::vector<int>& face : mesh.faces)
    for (std::size_t k = 0; k < face.size(); ++k) {
      const int p = face[k], q = face[(k + 1) % face.size()];
      ++faceCount[{std::min(p, q), std::max(p, q)}];
    }
  std::vector<std::vector<Neighbour>> around(mesh.points.size());
  for (const auto& [edge, faces] : faceCount) {
    around[std::size_t(edge.first)].push_back({edge.second, faces});
    around[std::size_t(edge.second)].push_back({edge.first, faces});
  }
  return around;
}

// The strut type of a length: the longest type not longer than it, as the table groups them.
int StrutTypeOf(const ConstructionTable& table, double length) {
  int type = 0;
  for (std::size_t t = 0; t < table.struts.size(); ++t)
    if (table.struts[t].chordFactor <= length + kStrutTolerance) type = int(t);
  return type;
}

// The struts at a hub in the part's frame, lowest type first then counter-clockwise, the
// frame's +x towards the strut numbered first (and its mirror image when mirrored).
std::vector<HubSocket> SocketsAt(const DomeMesh& piece, const ConstructionTable& table,
                                 const std::vector<std::vector<Neighbour>>& around, int hub, bool vertical,
                                 std::size_t first, bool mirrored) {
  const HubVector centre = At(piece, hub);
  std::vector<std::pair<int, HubVector>> struts;
  for (const Neighbour& n : around[std::size_t(hub)]) {
    const HubVector along = Minus(At(piece, n.point), centre);
    struts.push_back({StrutTypeOf(table, std::sqrt(Dot(along, along))), Unit(along)});
  }
  std::stable_sort(struts.begin(), struts.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  const HubVector z = vertical ? HubVector{0, 0, 1} : Unit(centre);
  const HubVector towards = struts[first].second;
  const HubVector x = Unit(Minus(towards, {z[0] * Dot(towards, z), z[1] * Dot(towards, z), z[2] * Dot(towards, z)}));
  HubVector y = Cross(z, x);
  if (mirrored) y = {-y[0], -y[1], -y[2]};
  std::vector<std::pair<double, HubSocket>> sockets;
  for (const auto& [strutType, d] : struts) {
    HubSocket socket;
    socket.strutType = strutType;
    socket.axis = Unit({Dot(d, x), Dot(d, y), Dot(d, z)});
    double turn = std::atan2(socket.axis[1], socket.axis[0]);
    if (turn < -1e-9) turn += 2 * std::numbers::pi;
    sockets.push_back({turn, socket});
  }
  std::sort(sockets.begin(), sockets.end(), [](const auto& l, const auto& r) {
    return std::pair(l.second.strutType, l.first) < std::pair(r.second.strutType, r.first);
  });
  std::vector<HubSocket> result;
  for (const auto& [turn, socket] : sockets) result.push_back(socket);
  return result;
}

// The largest angle, in degrees, between the part's sockets and the struts of a hub turned
// onto it (each strut to the nearest socket of its type), over the ways of turning it.
double Deviation(const std::vector<HubSocket>& part, const DomeMesh& piece, const ConstructionTable& table,
                 const std::vector<std::vector<Neighbour>>& around, int hub, bool vertical, bool mirrored) {
  double best = 180;
  for (std::size_t first = 0; first < part.size(); ++first) {
    const std::vector<HubSocket> sockets = SocketsAt(piece, table, around, hub, vertical, first, mirrored);
    if (sockets.size() != part.size()) continue;
    double worst = 0;
    for (const HubSocket& s : sockets) {
      double nearest = 180;
      for (const HubSocket& p : part)
        if (p.strutType == s.strutType)
          nearest = std::min(nearest, std::acos(std::clamp(Dot(s.axis, p.axis), -1.0, 1.0)) * 180 / std::numbers::pi);
      worst = std::max(worst, nearest);
    }
    best = std::min(best, worst);
  }
  return best;
}

}  // namespace

std::optional<std::string> HubSettingsProblem(const HubPrintSettings& settings) {
  if (auto problem = OutOfRange("Le diamètre des entretoises", settings.strutDiameter, kLargestStrutDiameter)) return problem;
  if (auto problem = OutOfRange("La profondeur des douilles", settings.socketDepth, kLargestSocketDepth)) return problem;
  if (auto problem = OutOfRange("L'épaisseur de paroi", settings.wall, kLargestWall)) return problem;
  if (!(std::isfinite(settings.clearance) && settings.clearance >= 0 && settings.clearance <= 1))
    return "Le jeu des alésages doit aller de 0 à 1 mm.";
  return std::nullopt;
}

// Two hubs are one form when every strut of the one lies this close to a socket of the
// other, in degrees: well within what a socket may miss its strut by.
constexpr double kSameForm = 0.05;

HubPlanning PlanHubs(const DomeMesh& piece, const ConstructionTable& table, const HubPrintSettings& settings) {
  HubPlan plan;
  plan.settings = settings;
  plan.boreRadius = (settings.strutDiameter + settings.clearance) / 2;
  plan.outerRadius = plan.boreRadius + settings.wall;
  plan.bodyRadius = 1.25 * plan.outerRadius;
  plan.plainStart = plan.outerRadius;
  // Two bores whose axes meet at the centre at an angle θ stay a wall apart from
  // (r + wall / 2) / tan(θ / 2) on: there the facing sides of the two cylinders part.
  const double parting = plan.boreRadius + settings.wall / 2;

  const std::vector<std::vector<Neighbour>> around = NeighboursOf(piece);
  std::vector<char> onBase(piece.points.size(), 0);
  for (std::size_t p = 0; p < around.size(); ++p)
    for (const Neighbour& n : around[p])
      if (n.faces == 1) onBase[p] = 1;

  // The forms of each hub type: its hubs grouped by their shape, one part per group.
  std::vector<HubPart> forms;
  for (std::size_t t = 0; t < table.hubs.size(); ++t) {
    const std::size_t firstForm = forms.size();
    for (std::size_t p = 0; p < table.hubOfPoint.size(); ++p) {
      if (table.hubOfPoint[p] != int(t)) continue;
      const bool foot = onBase[p] != 0;
      bool counted = false;
      for (std::size_t f = firstForm; f < forms.size() && !counted; ++f) {
        if (forms[f].foot != foot || Deviation(forms[f].sockets, piece, table, around, int(p), foot, false) > kSameForm) continue;
        ++forms[f].count;
        counted = true;
      }
      if (counted) continue;
      HubPart part;
      part.type = int(t);
      part.foot = foot;
      part.count = 1;
      part.sockets = SocketsAt(piece, table, around, int(p), foot, 0, false);
      for (std::size_t f = firstForm; f < forms.size() && part.mirrorOf < 0; ++f)
        if (forms[f].foot == foot && Deviation(forms[f].sockets, piece, table, around, int(p), foot, true) <= kSameForm)
          part.mirrorOf = int(f - firstForm);
      forms.push_back(part);
    }
    for (std::size_t f = firstForm; f < forms.size(); ++f) {
      forms[f].letter = StrutLetter(int(t));
      if (forms.size() - firstForm > 1) {
        forms[f].form = int(f - firstForm) + 1;
        forms[f].letter += std::to_string(forms[f].form);
      }
    }
  }

  for (HubPart& part : forms) {
    // Each bore starts where it is a wall away from its nearest neighbour.
    double reach = 0;
    for (HubSocket& socket : part.sockets) {
      socket.boreStart = plan.plainStart;
      for (const HubSocket& other : part.sockets) {
        if (&other == &socket) continue;
        const double angle = std::acos(std::clamp(Dot(socket.axis, other.axis), -1.0, 1.0));
        socket.boreStart = std::max(socket.boreStart, parting / std::tan(angle / 2));
      }
      part.movedOut = std::max(part.movedOut, socket.boreStart - plan.plainStart);
      reach = std::max(reach, socket.boreStart + settings.socketDepth);
    }
    if (!(reach <= kLargestHubReach)) {
      return {std::nullopt, "Les douilles du moyeu " + part.letter +
                                " ne tiennent pas : écartées pour que leurs alésages ne se coupent pas, elles iraient à " +
                                Millimetres(reach) + " mm du centre, plus que les " + Millimetres(kLargestHubReach) +
                                " mm qu'un moyeu peut avoir."};
    }

    if (part.foot) {
      // Below the lowest point of every socket and of the ball, so that the foot's face is
      // the only thing on the plate.
      double lowest = -plan.bodyRadius;
      for (const HubSocket& socket : part.sockets) {
        const double rim = plan.outerRadius * std::sqrt(std::max(0.0, 1 - socket.axis[2] * socket.axis[2]));
        for (double t : {-0.5 * plan.outerRadius, socket.boreStart + settings.socketDepth})
          lowest = std::min(lowest, t * socket.axis[2] - rim);
      }
      part.footLevel = lowest - 0.5;
    }
  }
  plan.parts = std::move(forms);
  return {plan, ""};
}

std::string HubFileName(const HubPart& part) {
  return "moyeu_" + part.letter + "_x" + std::to_string(part.count) + ".stl";
}

int CircleSides(double radius) {
  constexpr double kFlatDepth = 0.01;  // mm between a flat's middle and the circle
  const double step = radius > kFlatDepth ? std::acos(1 - kFlatDepth / radius) : std::numbers::pi / 2;
  int sides = int(std::ceil(std::numbers::pi / step));
  sides = (sides + 3) / 4 * 4;
  return std::max(sides, 24);
}
