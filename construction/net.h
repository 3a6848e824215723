// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A paper model of a dome: its faces unfolded into a few flat pieces, laid out on pages,
// each cut edge numbered on both sides with a glue tab on one of them, and a first page
// with a picture of the dome and the guide. Plain page geometry in millimetres; the
// platform draws it into a PDF or SVG file.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "geometry/dome_mesh.h"

enum class NetPaper { A4, A3, Letter };

// "A4", "A3", "Letter" (any case) or nothing.
std::optional<NetPaper> ParseNetPaper(const std::string& text);
std::string NetPaperName(NetPaper paper);

// A finished diameter in millimetres, "120", "120,5" or "120.5", between the bounds below.
constexpr double kNetSmallestDiameterMm = 10;
constexpr double kNetLargestDiameterMm = 100000;
std::optional<double> ParseNetDiameter(const std::string& text);
std::string BadNetDiameterReason(const std::string& typed);
std::string BadNetPaperReason(const std::string& typed);

// An edge shorter than this on paper is hard to fold and gets a warning.
constexpr double kNetFoldableEdgeMm = 8;

struct NetRequest {
  int facesPerVertex = 5, a = 1, b = 0;
  bool dual = false;
  double cutFraction = 1;     // as CutDome takes it
  std::string cutText = "1";  // as typed, for the first page
  double diameterMm = 0;      // 0: the largest that keeps the biggest piece on one page
  NetPaper paper = NetPaper::A4;
  // The colour of a face from its outward direction on the standing dome; none: white.
  std::function<Rgb(double x, double y, double z)> faceColour;
};

// Millimetres from the top left corner of the page, y downwards.
struct NetPoint {
  double x = 0, y = 0;
};

enum class NetStroke {
  Cut,        // solid, where the scissors go
  Fold,       // dashed, an edge between two faces of a piece, or a tab's hinge
  FaintFold,  // light and dashed, inside a face of the dual printed as triangles
  Thin,       // a thin line of the picture or the scale bar
};

struct NetLine {
  NetPoint from, to;
  NetStroke stroke = NetStroke::Cut;
};

struct NetPolygon {
  std::vector<NetPoint> corners;
  Rgb fill = MakeRgb(255, 255, 255);
  bool outlined = false;  // a thin outline of the polygon's own (the picture's faces)
};

struct NetText {
  NetPoint at;                // where the text's base line starts, or its centre when centred
  double heightMm = 3;        // the font's pixel height in millimetres
  double angleDegrees = 0;    // turned counter-clockwise on the page around at
  bool centred = false;       // at is the middle of the text (both ways)
  bool bold = false;
  Rgb colour = MakeRgb(0, 0, 0);
  std::string text;
};

struct NetPage {
  std::vector<NetPolygon> polygons;  // drawn first, in order
  std::vector<NetLine> lines;        // then the lines
  std::vector<NetText> texts;        // then the texts
};

// Where each face of the dome went, for whoever checks the net.
struct NetFacePlacement {
  int page = 0;    // index into NetLayout::pages (0 is the first page, with the guide)
  int piece = 0;
  int parent = -1;       // the face it is folded from in its piece; -1 for the piece's first face
  int parentSide = -1;   // the side of this face shared with the parent (corner k to k + 1)
  std::vector<NetPoint> corners;  // in the order of the face's points in NetLayout::mesh
  // A face of the dual is printed as triangles from a centre: here on the page, and in space.
  bool fanned = false;
  NetPoint centre;
  MeshPoint centreInSpace;
};

// A cut edge: two sides on the pages, the same number beside each, a tab on one.
struct NetCutEdge {
  int number = 0;
  int pointP = 0, pointQ = 0;  // the edge's ends, points of NetLayout::mesh
  int faces[2] = {-1, -1};     // the two faces along it
  int tabFace = -1;            // the face whose side carries the tab (one of faces)
  std::vector<NetPoint> tab;   // the tab's four corners on the page of tabFace
  NetPoint numberAt[2];        // the numbers' places, beside faces[0] and faces[1]
};

struct NetLayout {
  NetPaper paper = NetPaper::A4;
  double pageWidthMm = 0, pageHeightMm = 0, marginMm = 0;
  double diameterMm = 0;
  double millimetresPerUnit = 0;  // the scale: the dome's unit radius on paper
  int pieceCount = 0;
  double shortestEdgeMm = 0;
  // When some edge is under kNetFoldableEdgeMm: the diameter that makes every one long enough.
  std::optional<double> foldableDiameterMm;
  DomeMesh mesh;  // the dome (or cap) unfolded, on the unit sphere
  std::vector<NetFacePlacement> faces;  // one per face of mesh
  std::vector<NetCutEdge> cuts;
  std::vector<NetPage> pages;
};

// The layout, or the French reason why it cannot be made (a diameter too large for the
// paper, a cut that keeps no face). progress, when given, hears how many faces of how
// many are unfolded.
struct NetBuild {
  std::optional<NetLayout> layout;
  std::string reason;
};
NetBuild BuildNet(const NetRequest& request, const std::function<void(int done, int total)>& progress = {});

// "Dôme_5-2-0_patron", "Dôme_5-2-0_Dual_patron": the name the save dialog proposes.
std::string NetFileStem(const NetRequest& request);
