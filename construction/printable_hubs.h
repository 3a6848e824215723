// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Connectors to print for a dome: one part per hub type of the construction table, a
// central body with one socket per strut, each socket's axis along its strut at that hub.
// Sizes are in millimetres; the dome's radius does not matter, only its directions do.
//
// The frame of a part: its origin at the hub's centre, +z the hub's outward direction
// (from the dome's centre through the hub), +x towards the first socket seen from above.
// A hub of a cap's base ring stands instead on the dome's vertical (+z up, the cut plane
// horizontal), so that its flat foot, parallel to the cut plane, lies at z = footLevel.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "construction/construction_table.h"
#include "geometry/dome_mesh.h"

struct HubPrintSettings {
  double strutDiameter = 6;  // mm
  double clearance = 0.2;    // added to the strut's diameter: the bore
  double socketDepth = 15;   // how deep a strut goes into its socket
  double wall = 2;           // the socket's wall around the bore
};

// The largest values taken, in mm: beyond them a part no longer makes sense on a printer.
constexpr double kLargestStrutDiameter = 50;
constexpr double kLargestSocketDepth = 100;
constexpr double kLargestWall = 20;
// The farthest a socket's mouth may lie from the hub's centre: a part then fits in 300 mm.
constexpr double kLargestHubReach = 150;

// Nothing when the settings are taken; otherwise what is wrong, in French.
std::optional<std::string> HubSettingsProblem(const HubPrintSettings& settings);

using HubVector = std::array<double, 3>;

struct HubSocket {
  HubVector axis{};     // unit, from the centre outwards along the strut
  int strutType = 0;    // index into the table's struts
  double boreStart = 0;  // from the centre to the bottom of the bore, mm
};

// A part stands for the hubs of one type that have one form: its sockets lie within 0.05°
// of their struts at every one of them. A type whose hubs differ (a cap's base ring, where
// half of them may be the mirror images of the others) has one part per form.
struct HubPart {
  int type = 0;        // index into the table's hubs
  int form = 0;        // 0 for the only form of its type, otherwise 1, 2, …
  int mirrorOf = -1;   // the form (from 0) of the same type this one is the mirror image of
  std::string letter;  // the type's letter, in the table's order of hub types ("A"), and its form ("D2")
  int count = 0;       // how many to print
  bool foot = false;   // a hub of the base ring of a cap
  double footLevel = 0;
  std::vector<HubSocket> sockets;  // by strut type, then counter-clockwise from +x
  double movedOut = 0;  // how far the farthest bore lies beyond the plain start, 0 for none
};

struct HubPlan {
  HubPrintSettings settings;
  double boreRadius = 0;    // half the strut's diameter and its clearance
  double outerRadius = 0;   // of a socket: the bore and its wall
  double bodyRadius = 0;    // the central ball
  double plainStart = 0;    // where a bore starts when no neighbour is in its way
  std::vector<HubPart> parts;
};

struct HubPlanning {
  std::optional<HubPlan> plan;
  std::string problem;  // in French, when there is no plan
};

// The parts of the dome's hubs (a whole sphere or a cap, normal or dual), table its
// construction table; settings as HubSettingsProblem takes them. A bore is moved out along
// its axis until it stays one wall away from every neighbouring bore; a part whose sockets
// would then reach beyond kLargestHubReach is a problem.
HubPlanning PlanHubs(const DomeMesh& piece, const ConstructionTable& table, const HubPrintSettings& settings);

// "moyeu_A_x30.stl".
std::string HubFileName(const HubPart& part);

// The sides of the polygons standing for the bore's and socket's circles: enough that the
// flats lie within 0.01 mm of the circle (a bore 0.02 mm narrower across its flats).
int CircleSides(double radius);
