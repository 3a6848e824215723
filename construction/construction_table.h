// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The builder's bill of materials of a dome: its struts grouped by length, its hubs by
// the struts that meet there, its panels by their struts, and the base ring of a cap.
// Plain numbers on a dome of radius 1; the sheet turns them into text at a radius.

#include <string>
#include <vector>

#include "geometry/dome_mesh.h"

// Two struts are one type when their lengths differ by less than this part of the radius.
// Struts that the dome's symmetry maps onto each other, or that are equal by construction,
// come out of the computation within 4e-16 of each other on the unit sphere; the closest
// distinct lengths of every accepted dome, normal or dual, differ by 7e-11 (the dual of
// (5, 19, 17)). A tolerance of 1e-12 sits far from both, so every type is one length of
// the construction.
constexpr double kStrutTolerance = 1e-12;

// A name from the shortest: A … Z, then AA, AB … as a spreadsheet names its columns.
std::string StrutLetter(int index);

struct StrutType {
  std::string letter;
  double chordFactor = 0;  // length on a sphere of radius 1 (the shortest of the group)
  int count = 0;
  int baseCount = 0;       // how many lie on the base ring of a cap
  // The angle between the two panels on the strut, measured inside the dome (180 for a
  // flat join); over the struts of the type that have two panels. Nothing when none has.
  bool hasDihedral = false;
  double dihedralMin = 0, dihedralMax = 0;
  // The angle between the strut and the tangent plane of the hub at either end.
  double hubAngle = 0;
  // A strut of a flattened base whose hub was moved onto the plane: its own type, even
  // when its length happens to equal another's.
  bool moved = false;
};

struct HubType {
  std::string composition;  // "5 × A", "2 × A + 4 × B", letters in order
  int valence = 0;
  int count = 0;
  int baseCount = 0;
  std::vector<int> strutTypes;  // indices into the strut types, each once, in letter order
  int index = 0;                // its place in the table
};

struct PanelType {
  // The struts read counter-clockwise seen from outside, from the turn whose letters come
  // first: "A A B". A panel and its mirror image read "B D E" and "B E D", and are apart.
  std::string letters;
  int sides = 0;
  int count = 0;
  std::vector<int> strutTypes;  // indices into the strut types, in the order of the letters
  // For a triangle: the corner angle opposite each strut, in the order of the letters. For
  // a polygon: the corner angle after each strut, between it and the next.
  std::vector<double> angles;
  int index = 0;     // its place in the table
  int mirror = -1;   // the panel type that is this one's mirror image, or -1
  double area = 0;   // of one panel on the unit sphere; a polygon as a fan from its centre
  // The largest distance of a corner from the face's plane (through its centre, across
  // Newell's normal), over the panels of the type: 0 for a flat triangle.
  double outOfPlane = 0;
};

// One strut of the mesh: its two points (p < q), its type, and whether it lies on the
// base ring of a cap.
struct TableEdge {
  int p = 0, q = 0;
  int type = 0;
  bool onBase = false;
};

struct ConstructionTable {
  int pointCount = 0, edgeCount = 0, faceCount = 0;
  int baseHubs = 0, baseStruts = 0;  // 0 for the whole sphere
  double lowestZ = -1;               // of the points, on the unit sphere
  double baseRadius = 0;             // the largest distance of a base hub from the axis
  std::vector<StrutType> struts;
  std::vector<HubType> hubs;
  std::vector<PanelType> panels;
  // Where each part lies, for a picture: every strut, the hub type of every point, the
  // panel type of every face.
  std::vector<TableEdge> edges;
  std::vector<int> hubOfPoint;
  std::vector<int> panelOfFace;
};

// The figures of a dome or a cap of it, normal or dual, as built by BuildDomeMesh and CutDome.
// moved, when not empty, marks the points a flattened base moved: the struts that touch
// them are typed apart from the others.
ConstructionTable BuildConstructionTable(const DomeMesh& mesh, const std::vector<char>& moved = {});
