#pragma once
// The builder's bill of materials of a dome: its struts grouped by length, its hubs by
// the struts that meet there, its panels by their struts, and the base ring of a cap.
// Plain numbers on a dome of radius 1; the sheet turns them into text at a radius.

#include <string>
#include <vector>

#include "geometry/dome_mesh.h"

// Two struts are one type when their lengths differ by less than this part of the radius.
// Rounding leaves equal struts within 1e-15 of each other, and the closest distinct
// lengths of any accepted dome still differ by more than 1e-8, so every type is one
// length of the construction, however close two types may print.
constexpr double kStrutTolerance = 1e-9;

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
};

struct HubType {
  std::string composition;  // "5 × A", "2 × A + 4 × B", letters in order
  int valence = 0;
  int count = 0;
  int baseCount = 0;
  std::vector<int> strutTypes;  // indices into the strut types, each once, in letter order
};

struct PanelType {
  std::string letters;      // "A B B": a triangle's struts from the shortest; a polygon's in turning order
  int sides = 0;
  int count = 0;
  // For a triangle: the corner angle opposite each strut, in the order of the letters.
  std::vector<double> angles;
};

struct ConstructionTable {
  int pointCount = 0, edgeCount = 0, faceCount = 0;
  int baseHubs = 0, baseStruts = 0;  // 0 for the whole sphere
  double lowestZ = -1;               // of the points, on the unit sphere
  double baseRadius = 0;             // the largest distance of a base hub from the axis
  std::vector<StrutType> struts;
  std::vector<HubType> hubs;
  std::vector<PanelType> panels;
};

// The figures of a dome or a cap of it, normal or dual, as built by BuildDomeMesh and CutDome.
ConstructionTable BuildConstructionTable(const DomeMesh& mesh);
