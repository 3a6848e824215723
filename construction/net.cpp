// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction/net.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <tuple>

#include "construction/net_grid.h"
#include "construction/net_unfold.h"
#include "core/dome_names.h"
#include "geometry/dome_parameters.h"
#include "geometry/dome_size.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMarginMm = 10;  // no printer prints closer to the paper's edge
constexpr double kGapMm = 3;      // between two pieces on a page
constexpr double kFooterMm = 5;   // from the bottom edge, inside the margin

struct PaperSize {
  double width, height;
};
PaperSize SizeOf(NetPaper paper) {
  switch (paper) {
    case NetPaper::A3: return {297, 420};
    case NetPaper::Letter: return {215.9, 279.4};
    case NetPaper::A4: break;
  }
  return {210, 297};
}

std::string DomeTitle(const NetRequest& r) {
  return std::to_string(r.facesPerVertex) + "-" + std::to_string(r.a) + "-" + std::to_string(r.b);
}

// A length in millimetres as the page prints it: "12,3".
std::string Millimetres(double mm, int decimals = 1) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, mm);
  std::string s = text;
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

Rgb White() { return MakeRgb(255, 255, 255); }

struct Box {
  double x0 = std::numeric_limits<double>::max(), y0 = x0;
  double x1 = -std::numeric_limits<double>::max(), y1 = x1;
  void Add(Flat p) { x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y); }
  double Width() const { return x1 - x0; }
  double Height() const { return y1 - y0; }
};

// The convex hull of points, counter-clockwise (Andrew's monotone chain).
std::vector<Flat> Hull(std::vector<Flat> points) {
  std::sort(points.begin(), points.end(), [](Flat p, Flat q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
  if (points.size() < 3) return points;
  std::vector<Flat> hull(2 * points.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], points[i] - hull[k - 2]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (std::size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(hull[k - 1] - hull[k - 2], points[i - 1] - hull[k - 2]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  hull.resize(k - 1);
  return hull;
}

Box TurnedBox(const std::vector<Flat>& points, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  Box box;
  for (const Flat& p : points) box.Add({c * p.x - s * p.y, s * p.x + c * p.y});
  return box;
}

// The scale, in millimetres per unit, at which a box w × h fits the area either way round.
double FitScale(double w, double h, double areaW, double areaH) {
  const auto fit = [](double a, double b, double ca, double cb) {
    return std::min(a > 0 ? ca / a : 1e300, b > 0 ? cb / b : 1e300);
  };
  return std::max(fit(w, h, areaW, areaH), fit(h, w, areaW, areaH));
}

// One piece on its way to the page: its faces, its turn, where it lies.
struct Piece {
  std::vector<int> faces;
  std::vector<Flat> hull;  // in units, along the piece's own axes
  double angle = 0;        // the turn that fits it best
  Box box;                 // in millimetres, faces and tabs, once turned
  int page = -1;
  bool turned = false;     // a quarter turn more, to fit a row of its page
  Flat offset;             // added to the piece's millimetres, after that turn, to put it on its page
  // A point of the piece where it lies on its page.
  Flat OnPage(Flat p) const {
    if (turned) p = {-p.y, p.x};
    return p + offset;
  }
};

constexpr int kTurnSteps = 180;  // the turns tried for a piece: every degree of a half turn

// The angle of the candidate turns that lets the piece be printed largest.
double BestTurn(const std::vector<Flat>& hull, double areaW, double areaH, double* scale) {
  double best = -1, bestAngle = 0;
  for (int step = 0; step < kTurnSteps; ++step) {
    const double angle = step * kPi / kTurnSteps;
    const Box box = TurnedBox(hull, angle);
    const double s = FitScale(box.Width(), box.Height(), areaW, areaH);
    if (s > best * (1 + 1e-12)) best = s, bestAngle = angle;
  }
  *scale = best;
  return bestAngle;
}

// The turn that fits the area at the scale and leaves the smallest box, or nothing.
std::optional<double> SmallestFittingTurn(const std::vector<Flat>& hull, double scale, double areaW, double areaH) {
  std::optional<double> chosen;
  double least = 1e300;
  for (int step = 0; step < kTurnSteps; ++step) {
    const double angle = step * kPi / kTurnSteps;
    const Box box = TurnedBox(hull, angle);
    if (FitScale(box.Width(), box.Height(), areaW, areaH) < scale * (1 - 1e-9)) continue;
    const double area = box.Width() * box.Height();
    if (area < least * (1 - 1e-9)) least = area, chosen = angle;
  }
  return chosen;
}

// Text of the right size for the number of an edge of a face: inside the face, beside
// the edge's middle, along it.
NetText EdgeNumber(int number, Flat p, Flat q, Flat inside, double inradius) {
  const double length = Length(q - p);
  const double height = std::clamp(std::min(0.22 * length, 0.7 * inradius), 0.8, 3.5);
  const Flat u = (1 / length) * (q - p);
  Flat in = {-u.y, u.x};
  if (DotFlat(in, inside - p) < 0) in = -1 * in;
  NetText text;
  const Flat mid = 0.5 * (p + q);
  const Flat at = mid + (0.5 * height + std::min(0.6, 0.3 * inradius)) * in;
  text.at = {at.x, at.y};
  text.heightMm = height;
  // Page y runs downwards: the angle seen on the page turns the other way.
  double angle = std::atan2(-u.y, u.x) * 180 / kPi;
  if (angle > 90) angle -= 180;
  if (angle <= -90) angle += 180;
  text.angleDegrees = angle;
  text.centred = true;
  text.text = std::to_string(number);
  return text;
}

// Characters of a text, not bytes: the accents of French take two bytes in UTF-8.
std::size_t Letters(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Words cut into lines of at most width characters.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line, word;
  auto flushWord = [&] {
    if (word.empty()) return;
    if (!line.empty() && Letters(line) + 1 + Letters(word) > width) lines.push_back(line), line.clear();
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') flushWord();
    else word += c;
  }
  flushWord();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Black on a light face, white on a dark one.
Rgb InkOn(Rgb fill) {
  const double light = 0.299 * RedOf(fill) + 0.587 * GreenOf(fill) + 0.114 * BlueOf(fill);
  return light < 110 ? MakeRgb(255, 255, 255) : MakeRgb(0, 0, 0);
}

}  // namespace

std::optional<NetPaper> ParseNetPaper(const std::string& text) {
  std::string lower;
  for (char c : text) lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  if (lower == "a4") return NetPaper::A4;
  if (lower == "a3") return NetPaper::A3;
  if (lower == "letter") return NetPaper::Letter;
  return std::nullopt;
}

std::string NetPaperName(NetPaper paper) {
  switch (paper) {
    case NetPaper::A3: return "A3";
    case NetPaper::Letter: return "Letter";
    case NetPaper::A4: break;
  }
  return "A4";
}

std::optional<double> ParseNetDiameter(const std::string& text) {
  // The same writing as a radius: digits with a point or a comma.
  const std::optional<double> value = ParseRadius(text);
  if (!value || *value < kNetSmallestDiameterMm || *value > kNetLargestDiameterMm) return std::nullopt;
  return value;
}

std::string BadNetDiameterReason(const std::string& typed) {
  return "diamètre incorrect « " + typed + " » : un nombre de millimètres de 10 à 100 000, avec un point ou une virgule";
}

std::string BadNetPaperReason(const std::string& typed) {
  return "papier inconnu « " + typed + " » : A4, A3 ou Letter";
}

std::string NetFileStem(const NetRequest& request) {
  return DomeFileBase(request.facesPerVertex, request.a, request.b, request.dual ? DomeShape::Dual : DomeShape::Normal) +
         "_patron";
}

NetBuild BuildNet(const NetRequest& request, const std::function<void(int done, int total)>& progress) {
  NetBuild result;
  if (auto reason = DomeParametersReason(request.facesPerVertex, request.a, request.b)) {
    result.reason = *reason;
    return result;
  }
  NetLayout net;
  const bool fan = request.dual;
  net.mesh = CutDome(BuildDomeMesh(request.facesPerVertex, request.a, request.b,
                                   request.dual ? DomeShape::Dual : DomeShape::Normal),
                     request.cutFraction);
  if (net.mesh.faces.empty()) {
    result.reason = "la coupe « " + request.cutText + " » ne garde aucune face du dôme";
    return result;
  }
  const PaperSize paper = SizeOf(request.paper);
  net.paper = request.paper;
  net.pageWidthMm = paper.width, net.pageHeightMm = paper.height, net.marginMm = kMarginMm;
  const double areaW = paper.width - 2 * kMarginMm, areaH = paper.height - 2 * kMarginMm;
  // A piece's faces stay this far inside the area, so that its tabs fit too.
  const double facesW = areaW - 2 * kTabMm, facesH = areaH - 2 * kTabMm;

  // Lay every face flat; the widest tells the largest diameter at which each fits alone.
  const MeshEdges edges = EdgesOf(net.mesh);
  std::vector<FlatFace> shapes;
  shapes.reserve(net.mesh.faces.size());
  double widestFace = 0;
  for (const std::vector<int>& face : net.mesh.faces) {
    shapes.push_back(LayFaceFlat(net.mesh, face, fan));
    const FlatFace& f = shapes.back();
    for (const Flat& p : f.corners)
      for (const Flat& q : f.corners) widestFace = std::max(widestFace, Length(q - p));
  }

  // Unfold: for a diameter chosen, into pieces that fit the page at its scale. Otherwise
  // into pieces as large as lie flat with their tabs, and the scale that fits the largest;
  // the tabs are sized at a scale, so the scale found is tried again until it settles.
  Unfolding unfolding;
  double scale = 0;  // millimetres per unit of the radius
  std::vector<Piece> pieces;
  auto cutIntoPieces = [&] {
    pieces.assign(std::size_t(unfolding.pieceCount), Piece{});
    for (std::size_t f = 0; f < unfolding.faces.size(); ++f)
      pieces[std::size_t(unfolding.faces[f].piece)].faces.push_back(int(f));
    std::vector<std::vector<Flat>> points(pieces.size());
    for (std::size_t f = 0; f < unfolding.faces.size(); ++f)
      for (const Flat& p : unfolding.faces[f].corners) points[std::size_t(unfolding.faces[f].piece)].push_back(p);
    for (std::size_t e = 0; e < unfolding.tabFace.size(); ++e) {
      if (unfolding.tabFace[e] < 0) continue;
      for (const Flat& p : unfolding.tab[e].corners)
        points[std::size_t(unfolding.faces[std::size_t(unfolding.tabFace[e])].piece)].push_back(p);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) pieces[i].hull = Hull(std::move(points[i]));
  };
  // The scale at which the largest piece, tabs and all, still fits the area.
  auto largestScale = [&] {
    double least = 1e300;
    for (Piece& piece : pieces) {
      double s = 0;
      piece.angle = BestTurn(piece.hull, areaW, areaH, &s);
      least = std::min(least, s);
    }
    return least;
  };
  if (request.diameterMm > 0) {
    scale = request.diameterMm / 2;
    if (widestFace * scale > std::min(facesW, facesH)) {
      const double largest = std::floor(2 * std::min(facesW, facesH) / widestFace);
      result.reason = "le diamètre de " + Millimetres(request.diameterMm, 0) + " mm est trop grand pour le papier " +
                      NetPaperName(request.paper) + " : une face n'y tiendrait pas ; au plus " +
                      Millimetres(largest, 0) + " mm";
      return result;
    }
    unfolding = Unfold(net.mesh, edges, shapes, {facesW / scale, facesH / scale}, scale, progress);
    cutIntoPieces();
    net.diameterMm = request.diameterMm;
  } else {
    unfolding = Unfold(net.mesh, edges, shapes, {}, 0, progress);
    cutIntoPieces();
    double tried = largestScale();
    for (int round = 0; round < 4; ++round) {
      unfolding = Unfold(net.mesh, edges, shapes, {}, tried, progress);
      cutIntoPieces();
      const double fits = largestScale();
      // The tabs were sized at tried: printed larger, they would outgrow the margin kept for them.
      scale = std::min(tried, fits);
      if (fits <= tried * 1.02) break;
      tried = fits;
    }
    // A whole number of millimetres, not above what fits.
    net.diameterMm = std::max(1.0, std::floor(2 * scale * (1 - 1e-12)));
  }
  scale = net.diameterMm / 2;
  net.millimetresPerUnit = scale;
  net.pieceCount = unfolding.pieceCount;
  for (Piece& piece : pieces) {
    // Along its own axes a piece fits (the unfolding saw to it); a turn may fit it tighter.
    if (const std::optional<double> turn = SmallestFittingTurn(piece.hull, scale, areaW, areaH)) piece.angle = *turn;
  }

  // Every face in millimetres, turned with its piece; page y runs downwards, so the
  // pieces are mirrored once, and a face seen from outside still turns counter-clockwise
  // as the paper is looked at.
  net.faces.resize(unfolding.faces.size());
  std::vector<Piece*> pieceOf(unfolding.faces.size());
  std::vector<std::function<Flat(Flat)>> onPageOf(pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    Piece& piece = pieces[i];
    const double c = std::cos(piece.angle), s = std::sin(piece.angle);
    const auto place = [c, s, scale](Flat p) { return Flat{scale * (c * p.x - s * p.y), -scale * (s * p.x + c * p.y)}; };
    Box box;
    for (const Flat& p : piece.hull) box.Add(place(p));
    const bool upright = box.Width() <= areaW && box.Height() <= areaH;
    onPageOf[i] = [place, upright](Flat p) {
      const Flat q = place(p);
      return upright ? q : Flat{-q.y, q.x};  // else a quarter turn
    };
    for (const Flat& p : piece.hull) piece.box.Add(onPageOf[i](p));
    for (int f : piece.faces) {
      const PlacedFlatFace& from = unfolding.faces[std::size_t(f)];
      NetFacePlacement& to = net.faces[std::size_t(f)];
      to.piece = from.piece, to.parent = from.parent, to.parentSide = from.parentSide;
      to.fanned = unfolding.shapes[std::size_t(f)].fanned;
      to.centreInSpace = unfolding.shapes[std::size_t(f)].centreInSpace;
      for (const Flat& p : from.corners) {
        const Flat q = onPageOf[i](p);
        to.corners.push_back({q.x, q.y});
      }
      const Flat q = onPageOf[i](from.centre);
      to.centre = {q.x, q.y};
      pieceOf[std::size_t(f)] = &piece;
    }
  }
  auto flatOf = [](NetPoint p) { return Flat{p.x, p.y}; };
  auto cornerAt = [&](int f, std::size_t k) {
    const std::vector<NetPoint>& c = net.faces[std::size_t(f)].corners;
    return flatOf(c[k % c.size()]);
  };
  double shortestMm = 1e300;
  for (const MeshEdge& e : edges.edges)
    shortestMm = std::min(shortestMm, Length(cornerAt(e.face[0], std::size_t(e.side[0]) + 1) -
                                             cornerAt(e.face[0], std::size_t(e.side[0]))));
  net.shortestEdgeMm = shortestMm;
  if (shortestMm < kNetFoldableEdgeMm)
    net.foldableDiameterMm = std::ceil(net.diameterMm * kNetFoldableEdgeMm / shortestMm);

  // The tabs, with their pieces.
  struct Cut {
    int edge;
    int tabSide;  // 0 or 1: which face of the edge carries the tab
    Shape tab;
  };
  std::vector<Cut> cuts;
  for (std::size_t e = 0; e < edges.edges.size(); ++e) {
    const MeshEdge& edge = edges.edges[e];
    if (edge.Open() || unfolding.fold[e]) continue;
    const int f = unfolding.tabFace[e];
    Cut cut{int(e), edge.face[0] == f ? 0 : 1, unfolding.tab[e]};
    const std::size_t piece = std::size_t(pieceOf[std::size_t(f)] - pieces.data());
    for (Flat& p : cut.tab.corners) p = onPageOf[piece](p);
    cuts.push_back(cut);
  }

  // The pieces on the pages, tallest first, in rows.
  {
    struct Row {
      int page;
      double top, height, used;
    };
    std::vector<Row> rows;
    std::vector<double> pageUsed;  // the height taken on each page of the net
    std::vector<Piece*> byHeight;
    for (Piece& piece : pieces) byHeight.push_back(&piece);
    std::stable_sort(byHeight.begin(), byHeight.end(),
                     [](const Piece* p, const Piece* q) { return p->box.Height() > q->box.Height(); });
    // Each piece as it is or a quarter turned, whichever finds room first: in a row begun,
    // then in a new row of a page begun, then on a new page.
    for (Piece* piece : byHeight) {
      const double w = piece->box.Width(), h = piece->box.Height();
      struct Way {
        bool turned;
        double w, h;
      };
      std::vector<Way> ways = {{false, w, h}};
      if (h <= areaW + 1e-9 && w <= areaH + 1e-9) ways.push_back({true, h, w});
      Row* chosen = nullptr;
      Way way = ways[0];
      for (Row& row : rows) {
        for (const Way& candidate : ways)
          if (candidate.h <= row.height + 1e-9 && row.used + candidate.w <= areaW + 1e-9) {
            chosen = &row, way = candidate;
            break;
          }
        if (chosen) break;
      }
      if (!chosen) {
        // The lower way round takes less of the page.
        if (ways.size() > 1 && ways[1].h < ways[0].h) way = ways[1];
        int page = -1;
        for (std::size_t p = 0; p < pageUsed.size() && page < 0; ++p)
          for (const Way& candidate : ways)
            if (page < 0 && pageUsed[p] + candidate.h <= areaH + 1e-9) page = int(p), way = candidate;
        if (page < 0) page = int(pageUsed.size()), pageUsed.push_back(0);
        rows.push_back({page, pageUsed[std::size_t(page)], way.h, 0});
        pageUsed[std::size_t(page)] += way.h + kGapMm;
        chosen = &rows.back();
      }
      piece->page = 1 + chosen->page;
      piece->turned = way.turned;
      const double left = way.turned ? -piece->box.y1 : piece->box.x0, top = way.turned ? piece->box.x0 : piece->box.y0;
      piece->offset = {kMarginMm + chosen->used - left, kMarginMm + chosen->top - top};
      chosen->used += way.w + kGapMm;
    }
    net.pages.resize(1 + pageUsed.size());
  }
  for (std::size_t f = 0; f < net.faces.size(); ++f) {
    const Piece& piece = *pieceOf[f];
    net.faces[f].page = piece.page;
    for (NetPoint& p : net.faces[f].corners) {
      const Flat q = piece.OnPage(flatOf(p));
      p = {q.x, q.y};
    }
    const Flat c = piece.OnPage(flatOf(net.faces[f].centre));
    net.faces[f].centre = {c.x, c.y};
  }

  // The numbers in reading order: page, then down, then across.
  auto sideMiddle = [&](int e, int side) {
    const MeshEdge& edge = edges.edges[std::size_t(e)];
    const int f = edge.face[side];
    const std::size_t k = std::size_t(edge.side[side]);
    return 0.5 * (cornerAt(f, k) + cornerAt(f, k + 1));
  };
  for (Cut& cut : cuts) {
    const int f = edges.edges[std::size_t(cut.edge)].face[cut.tabSide];
    for (int k = 0; k < 4; ++k) cut.tab.corners[std::size_t(k)] = pieceOf[std::size_t(f)]->OnPage(cut.tab.corners[std::size_t(k)]);
  }
  std::vector<std::size_t> reading(cuts.size());
  std::iota(reading.begin(), reading.end(), 0);
  auto readingKey = [&](std::size_t i) {
    const MeshEdge& edge = edges.edges[std::size_t(cuts[i].edge)];
    const Flat a = sideMiddle(cuts[i].edge, 0), b = sideMiddle(cuts[i].edge, 1);
    const int pa = net.faces[std::size_t(edge.face[0])].page, pb = net.faces[std::size_t(edge.face[1])].page;
    const Flat first = (pa < pb || (pa == pb && (a.y < b.y || (a.y == b.y && a.x <= b.x)))) ? a : b;
    return std::tuple<int, double, double>(std::min(pa, pb), std::round(first.y), first.x);
  };
  std::vector<std::tuple<int, double, double>> keys(cuts.size());
  for (std::size_t i = 0; i < cuts.size(); ++i) keys[i] = readingKey(i);
  std::stable_sort(reading.begin(), reading.end(), [&](std::size_t i, std::size_t j) { return keys[i] < keys[j]; });

  // What each page shows: the faces, then the lines, then the numbers.
  std::vector<Rgb> faceFill(net.faces.size(), White());
  for (std::size_t f = 0; f < net.faces.size(); ++f) {
    const NetFacePlacement& face = net.faces[f];
    NetPolygon polygon;
    polygon.corners = face.corners;
    if (request.faceColour) {
      MeshPoint mean{0, 0, 0};
      for (int p : net.mesh.faces[f]) {
        const MeshPoint& m = net.mesh.points[std::size_t(p)];
        mean.x += m.x, mean.y += m.y, mean.z += m.z;
      }
      polygon.fill = request.faceColour(mean.x, mean.y, mean.z);
    } else {
      polygon.fill = White();
    }
    faceFill[f] = polygon.fill;
    NetPage& page = net.pages[std::size_t(face.page)];
    page.polygons.push_back(std::move(polygon));
    if (face.fanned)
      for (const NetPoint& c : face.corners) page.lines.push_back({face.centre, c, NetStroke::FaintFold});
  }
  std::vector<int> tabSideOf(edges.edges.size(), -1);
  for (const Cut& cut : cuts) tabSideOf[std::size_t(cut.edge)] = cut.tabSide;
  for (std::size_t e = 0; e < edges.edges.size(); ++e) {
    const MeshEdge& edge = edges.edges[e];
    const int sides = edge.Open() ? 1 : (unfolding.fold[e] ? 1 : 2);
    for (int side = 0; side < sides; ++side) {
      const int f = edge.face[side];
      const std::size_t k = std::size_t(edge.side[side]);
      const NetFacePlacement& face = net.faces[std::size_t(f)];
      const NetStroke stroke = (unfolding.fold[e] || tabSideOf[e] == side) ? NetStroke::Fold : NetStroke::Cut;
      net.pages[std::size_t(face.page)].lines.push_back({face.corners[k], face.corners[(k + 1) % face.corners.size()], stroke});
    }
  }
  for (std::size_t order = 0; order < reading.size(); ++order) {
    const Cut& cut = cuts[reading[order]];
    const MeshEdge& edge = edges.edges[std::size_t(cut.edge)];
    NetCutEdge out;
    out.number = int(order) + 1;
    out.pointP = edge.p, out.pointQ = edge.q;
    out.faces[0] = edge.face[0], out.faces[1] = edge.face[1];
    out.tabFace = edge.face[cut.tabSide];
    for (int k = 0; k < 4; ++k) out.tab.push_back({cut.tab.corners[std::size_t(k)].x, cut.tab.corners[std::size_t(k)].y});
    NetPage& tabPage = net.pages[std::size_t(net.faces[std::size_t(out.tabFace)].page)];
    NetPolygon tab;
    tab.corners = out.tab;
    tab.fill = MakeRgb(225, 225, 225);
    tabPage.polygons.push_back(tab);
    for (int k = 1; k < 4; ++k) tabPage.lines.push_back({out.tab[std::size_t(k)], out.tab[std::size_t((k + 1) % 4)], NetStroke::Cut});
    for (int side = 0; side < 2; ++side) {
      const int f = edge.face[side];
      const std::size_t k = std::size_t(edge.side[side]);
      const NetFacePlacement& face = net.faces[std::size_t(f)];
      const Flat p = cornerAt(f, k), q = cornerAt(f, k + 1);
      // The face's middle, and how far its sides lie from it, keep the number inside.
      Flat middle{0, 0};
      for (std::size_t i = 0; i < face.corners.size(); ++i) middle = middle + flatOf(face.corners[i]);
      middle = (1.0 / double(face.corners.size())) * middle;
      double inradius = 1e300;
      for (std::size_t i = 0; i < face.corners.size(); ++i) {
        const Flat a = cornerAt(f, i), b = cornerAt(f, i + 1);
        inradius = std::min(inradius, std::fabs(Cross(b - a, middle - a)) / Length(b - a));
      }
      NetText text = EdgeNumber(out.number, p, q, middle, inradius);
      text.colour = InkOn(faceFill[std::size_t(f)]);
      out.numberAt[side] = text.at;
      net.pages[std::size_t(face.page)].texts.push_back(std::move(text));
    }
    net.cuts.push_back(std::move(out));
  }

  // Every page of the net says which dome it belongs to and where it stands.
  const std::string name = (request.dual ? "Dual du dôme " : "Dôme ") + DomeTitle(request);
  const int pageCount = int(net.pages.size());
  for (int p = 1; p < pageCount; ++p) {
    NetText footer;
    footer.at = {kMarginMm, paper.height - kFooterMm};
    footer.heightMm = 3;
    footer.text = name + " — page " + std::to_string(p + 1) + " sur " + std::to_string(pageCount);
    net.pages[std::size_t(p)].texts.push_back(footer);
  }

  // The first page: the title, the dome as the picture shows it, the scale and the guide.
  NetPage& first = net.pages[0];
  double y = kMarginMm + 8;
  auto line = [&](const std::string& text, double height, bool bold = false) {
    const std::size_t width = std::size_t(areaW / (0.48 * height));
    for (const std::string& part : Wrapped(text, width)) {
      NetText t;
      t.at = {kMarginMm, y};
      t.heightMm = height, t.bold = bold, t.text = part;
      first.texts.push_back(t);
      y += 1.45 * height;
    }
  };
  std::string title = "Patron " + std::string(request.dual ? "du dual du dôme " : "du dôme ") + DomeTitle(request);
  if (request.cutFraction < 1) title += ", calotte " + request.cutText;
  line(title, 7, true);
  y += 2;

  // The picture: every face seen from a little above, the farthest first.
  {
    const double side = std::min(100.0, areaH / 3), cx = paper.width / 2, cy = y + side / 2;
    const double azimuth = -60 * kPi / 180, elevation = 20 * kPi / 180;
    const double vx = std::cos(elevation) * std::cos(azimuth), vy = std::cos(elevation) * std::sin(azimuth),
                 vz = std::sin(elevation);
    // Screen axes: right = up × view, up = view × right.
    const double rx = -vy, ry = vx, rn = std::hypot(rx, ry);
    const double ux = -vz * ry / rn, uy = vz * rx / rn, uz = (vx * ry - vy * rx) / rn;
    const double k = side / 2 * 0.95;
    std::vector<std::pair<double, int>> depth;
    for (std::size_t f = 0; f < net.mesh.faces.size(); ++f) {
      double d = 0;
      for (int p : net.mesh.faces[f]) {
        const MeshPoint& m = net.mesh.points[std::size_t(p)];
        d += m.x * vx + m.y * vy + m.z * vz;
      }
      depth.push_back({d / double(net.mesh.faces[f].size()), int(f)});
    }
    std::sort(depth.begin(), depth.end());
    for (const auto& [d, f] : depth) {
      NetPolygon polygon;
      MeshPoint mean{0, 0, 0};
      for (int p : net.mesh.faces[std::size_t(f)]) {
        const MeshPoint& m = net.mesh.points[std::size_t(p)];
        mean.x += m.x, mean.y += m.y, mean.z += m.z;
        polygon.corners.push_back({cx + k * (m.x * rx + m.y * ry) / rn, cy - k * (m.x * ux + m.y * uy + m.z * uz)});
      }
      const bool front = mean.x * vx + mean.y * vy + mean.z * vz > 0;  // else the inside of a cap
      polygon.fill = !front ? MakeRgb(200, 200, 200)
                            : (request.faceColour ? request.faceColour(mean.x, mean.y, mean.z) : White());
      polygon.outlined = true;
      first.polygons.push_back(std::move(polygon));
    }
    y += side + 6;
  }

  const int cutCount = int(net.cuts.size());
  line("Diamètre une fois monté : " + Millimetres(net.diameterMm, 0) + " mm (papier " + NetPaperName(request.paper) +
           ", " + std::to_string(int(net.mesh.faces.size())) + " faces).",
       4.2, true);
  line(std::to_string(net.pieceCount) + (net.pieceCount > 1 ? " pièces" : " pièce") + " sur " +
           std::to_string(pageCount - 1) + (pageCount > 2 ? " pages" : " page") + ", " + std::to_string(cutCount) +
           (cutCount > 1 ? " bords numérotés à coller." : " bord numéroté à coller."),
       4.2);
  y += 1;
  // The scale bar: 50 mm on paper when the printer keeps the size.
  {
    const double x0 = kMarginMm, x1 = kMarginMm + 50, by = y + 2;
    first.lines.push_back({{x0, by}, {x1, by}, NetStroke::Thin});
    first.lines.push_back({{x0, by - 2}, {x0, by + 2}, NetStroke::Thin});
    first.lines.push_back({{x1, by - 2}, {x1, by + 2}, NetStroke::Thin});
    NetText t;
    t.at = {x1 + 4, by + 1.4};
    t.heightMm = 3.6;
    t.text = "Échelle : ce trait mesure 50 mm. Sinon, imprimez en taille réelle (100 %).";
    first.texts.push_back(t);
    y += 9;
  }
  line("Comment faire", 5, true);
  line("1. Imprimez les pages en taille réelle, sans ajustement à la page.", 4.2);
  line("2. Découpez chaque pièce en suivant les traits pleins, languettes grises comprises.", 4.2);
  line("3. Pliez le long des traits pointillés, face imprimée à l'extérieur ; les languettes se replient vers "
       "l'intérieur.", 4.2);
  line("4. Collez par numéros : chaque languette se colle sous le bord qui porte le même numéro. Le côté imprimé est "
       "l'extérieur du dôme.", 4.2);
  if (request.dual) {
    line("Les faces du dual (hexagones et " + std::to_string(request.facesPerVertex) +
             "-gones) ne sont pas planes : chacune est imprimée en triangles autour de son centre. Pliez à peine le "
             "long des traits clairs à l'intérieur des faces.",
         4.2);
  }
  if (net.foldableDiameterMm) {
    y += 1;
    line("Attention : la plus petite arête mesure " + Millimetres(net.shortestEdgeMm) + " mm, moins de " +
             Millimetres(kNetFoldableEdgeMm, 0) + " mm ; ces faces seront difficiles à plier. Un diamètre de " +
             Millimetres(*net.foldableDiameterMm, 0) + " mm les rendrait assez grandes.",
         4.2, true);
  }
  result.layout = std::move(net);
  return result;
}
