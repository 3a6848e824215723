// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printable part of one hub type as a closed surface: the central ball and the
// sockets united, the bores taken out. The one place of the program that builds solids
// by boolean operations (CGAL's polygon mesh processing, in hub_solid.cpp only).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "construction/printable_hubs.h"

// Triangles wound counter-clockwise seen from outside, points in millimetres in the
// part's frame; every edge shared by exactly two triangles.
struct HubSolid {
  std::vector<std::array<double, 3>> points;
  std::vector<std::array<int, 3>> triangles;
};

struct HubSolidBuilding {
  std::optional<HubSolid> solid;
  std::string problem;  // in French, when the boolean operations gave no closed surface
};

// The part of the plan, one of plan.parts.
HubSolidBuilding BuildHubSolid(const HubPlan& plan, const HubPart& part);
