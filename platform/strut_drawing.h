// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The builder's picture of a dome: its struts in one colour and dash per type, lettered,
// its hubs marked by type, the base ring and the cut plane, seen from a turn and a tilt.
// One drawing for the window, the printed sheet and the SVG file.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <Qt>

#include "construction/builder_dome.h"

// Where the picture is seen from: a turn about the dome's axis and a tilt towards the
// top, in degrees, and a zoom (1: the sphere fills the picture).
struct PictureView {
  double turn = 20;
  double tilt = 20;
  double zoom = 1;
};

// The parts lit by a row chosen in a table: every strut of a type, every hub of a type,
// every panel of a type.
struct PictureLight {
  enum Kind { None, Strut, Hub, Panel };
  Kind kind = None;
  int index = -1;
};

// The colour and the dash of the struts of a type: no two types share a colour, and the
// first types differ in lightness and dash as well, so that they read apart in grey print.
QColor StrutColour(int type);
Qt::PenStyle StrutDash(int type);

// Draws the dome in the rectangle; the background is left as it is.
void DrawStrutPicture(QPainter& painter, const QRectF& area, const BuilderDome& dome, const PictureView& view,
                      const PictureLight& light = {});
