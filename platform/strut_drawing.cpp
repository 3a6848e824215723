// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/strut_drawing.h"

#include <QFont>
#include <QLineF>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Twelve colours of distinct hue and lightness, dark to light in turn.
const std::array<QRgb, 12> kPalette = {0x1f4e9e, 0xe69f00, 0x009e73, 0xcc2a2a, 0x56b4e9, 0x7b3294,
                                       0xd4c21a, 0xbf812d, 0xd55e9f, 0x01665e, 0x4d9221, 0x6b4226};

struct Projected {
  QPointF at;
  double depth;  // towards the viewer: positive in front
};

struct Projection {
  double cosTurn, sinTurn, cosTilt, sinTilt, scale;
  QPointF centre;
  double middleZ;

  Projected operator()(const MeshPoint& m) const {
    // Turn about the axis, then tilt the axis towards the viewer.
    const double x = m.x * cosTurn - m.y * sinTurn;
    const double y = m.x * sinTurn + m.y * cosTurn;
    const double z = m.z - middleZ;
    const double up = z * cosTilt + y * sinTilt;
    const double towards = -y * cosTilt + z * sinTilt;
    return {QPointF(centre.x() + x * scale, centre.y() - up * scale), towards};
  }
};

Projection ProjectionFor(const QRectF& area, const BuilderDome& dome, const PictureView& view) {
  const double radians = std::numbers::pi / 180;
  double lowest = 1;
  for (const MeshPoint& m : dome.piece.points) lowest = std::min(lowest, m.z);
  if (dome.piece.points.empty()) lowest = -1;
  const double middle = (1 + lowest) / 2;
  return {std::cos(view.turn * radians), std::sin(view.turn * radians), std::cos(view.tilt * radians),
          std::sin(view.tilt * radians), std::min(area.width(), area.height()) / 2.3 * view.zoom, area.center(), middle};
}

// A hub's mark: its shape and grey by type, so that it never takes a strut's colour.
void DrawHub(QPainter& painter, const QPointF& at, int type, double size, bool lit) {
  static const int kGreys[] = {255, 190, 110};
  const double r = lit ? size * 1.8 : size;
  painter.setPen(QPen(Qt::black, lit ? 2 : 1));
  const int grey = kGreys[(type / 5) % 3];
  painter.setBrush(QColor(grey, grey, grey));
  switch (type % 5) {
    case 0:
      painter.drawEllipse(at, r, r);
      break;
    case 1:
      painter.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r));
      break;
    default: {
      const int corners = type % 5 == 2 ? 3 : type % 5 == 3 ? 4 : 5;
      QPolygonF shape;
      for (int k = 0; k < corners; ++k) {
        const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * k / corners;
        shape << QPointF(at.x() + r * 1.2 * std::cos(angle), at.y() + r * 1.2 * std::sin(angle));
      }
      painter.drawPolygon(shape);
    }
  }
}

}  // namespace

QColor StrutColour(int type) {
  if (type >= 0 && type < int(kPalette.size())) return QColor(kPalette[std::size_t(type)]);
  // Past the palette: a hue that steps round the circle, coprime with 360 so that 360 types
  // in turn differ in hue, and a saturation and value that change with each round.
  const int round = type / 360;
  return QColor::fromHsv((type * 37) % 360, 255 - (round % 4) * 40, 200 - (round / 4 % 4) * 30);
}

Qt::PenStyle StrutDash(int type) {
  static const Qt::PenStyle kDashes[] = {Qt::SolidLine, Qt::SolidLine, Qt::DashLine, Qt::SolidLine, Qt::DotLine, Qt::DashDotLine};
  return kDashes[std::size_t(type) % 6];
}

void DrawStrutPicture(QPainter& painter, const QRectF& area, const BuilderDome& dome, const PictureView& view,
                      const PictureLight& light) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setClipRect(area);
  const Projection project = ProjectionFor(area, dome, view);
  std::vector<Projected> points;
  points.reserve(dome.piece.points.size());
  for (const MeshPoint& m : dome.piece.points) points.push_back(project(m));
  // Whole pixels on screen, where the raster draws them fastest; wider on paper.
  const double line = std::max(1.0, std::round(std::min(area.width(), area.height()) / 400));
  const bool anyLit = light.kind != PictureLight::None && light.index >= 0;

  // The cut plane: its circle on the sphere, dashed.
  if (dome.cut) {
    const double z = dome.planeZ, r = std::sqrt(std::max(0.0, 1 - z * z));
    QPolygonF circle;
    for (int k = 0; k <= 96; ++k) {
      const double angle = 2 * std::numbers::pi * k / 96;
      circle << project(MeshPoint{r * std::cos(angle), r * std::sin(angle), z}).at;
    }
    painter.setPen(QPen(QColor(150, 150, 150), line, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(circle);
  }

  // The panels lit by a row, filled.
  if (light.kind == PictureLight::Panel)
    for (std::size_t f = 0; f < dome.piece.faces.size(); ++f) {
      if (dome.table.panelOfFace[f] != light.index) continue;
      QPolygonF shape;
      for (int p : dome.piece.faces[f]) shape << points[std::size_t(p)].at;
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(255, 200, 0, 150));
      painter.drawPolygon(shape);
    }

  // The struts behind, then those in front, type by type: those behind lighter, the lit
  // ones wide and last. Gathered by type, a large dome draws in a few calls.
  auto depthOf = [&](const TableEdge& e) { return points[std::size_t(e.p)].depth + points[std::size_t(e.q)].depth; };
  const std::size_t types = dome.table.struts.size();
  std::vector<std::vector<QLineF>> lines(2 * types);
  for (const TableEdge& e : dome.table.edges)
    lines[std::size_t(depthOf(e) >= 0) * types + std::size_t(e.type)].emplace_back(points[std::size_t(e.p)].at, points[std::size_t(e.q)].at);
  if (dome.table.edges.size() > 4000) painter.setRenderHint(QPainter::Antialiasing, false);
  for (int pass = 0; pass < 3; ++pass)
    for (std::size_t t = 0; t < types; ++t) {
      const bool lit = light.kind == PictureLight::Strut && int(t) == light.index;
      if ((pass == 2) != lit) continue;
      const bool front = pass > 0;
      if (!lit && lines[std::size_t(front) * types + t].empty()) continue;
      QColor colour = StrutColour(int(t));
      if (!front || (anyLit && !lit)) colour.setAlpha(anyLit && !lit ? 50 : 110);
      painter.setPen(QPen(colour, lit ? 3 * line : line, StrutDash(int(t)), Qt::RoundCap));
      auto draw = [&](const std::vector<QLineF>& some) { painter.drawLines(some.data(), int(some.size())); };
      if (lit) draw(lines[t]);  // a lit type is drawn whole, behind and in front
      draw(lines[std::size_t(front) * types + t]);
    }
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The base ring over them, dark and wide.
  painter.setPen(QPen(QColor(0, 0, 0), 2.5 * line, Qt::SolidLine, Qt::RoundCap));
  for (const TableEdge& e : dome.table.edges)
    if (e.onBase) painter.drawLine(points[std::size_t(e.p)].at, points[std::size_t(e.q)].at);

  // The hubs in front, and the letters of the struts in front when there is room for them.
  const double hubSize = std::max(1.5, project.scale / 90);
  for (std::size_t p = 0; p < points.size(); ++p) {
    if (points[p].depth < 0) continue;
    const int type = dome.table.hubOfPoint[p];
    DrawHub(painter, points[p].at, type, hubSize, light.kind == PictureLight::Hub && type == light.index);
  }
  const std::size_t frontStruts = std::size_t(std::count_if(dome.table.edges.begin(), dome.table.edges.end(),
                                                            [&](const TableEdge& e) { return depthOf(e) >= 0; }));
  const double room = project.scale * project.scale * 3 / double(std::max<std::size_t>(1, frontStruts));
  QFont font = painter.font();
  const double side = std::min(area.width(), area.height());
  font.setPixelSize(std::max(6, int(std::clamp(project.scale / 22, side / 70, side / 35))));
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  if (room > metrics.height() * metrics.height() * 4) {
    for (const TableEdge& e : dome.table.edges) {
      if (depthOf(e) < 0) continue;
      const QPointF middle = (points[std::size_t(e.p)].at + points[std::size_t(e.q)].at) / 2;
      const QString letter = QString::fromStdString(dome.table.struts[std::size_t(e.type)].letter);
      QRectF box = metrics.boundingRect(letter);
      box.moveCenter(middle);
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(255, 255, 255, 210));
      painter.drawRect(box.adjusted(-1, 0, 1, 0));
      painter.setPen(QColor(0, 0, 0));
      painter.drawText(box, Qt::AlignCenter, letter);
    }
  }
  painter.restore();
}
