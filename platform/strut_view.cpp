// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/strut_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

// Shows a shared dome under a view and a light, and turns mouse input into new views. A drag or a
// wheel step edits a copy of the view and hands it to SetView, which keeps it in range and asks
// for a repaint; painting then draws from the stored state alone.
StrutView::StrutView(QWidget* parent) : QWidget(parent) {
  setObjectName("picEntretoises");
  setMinimumSize(240, 240);
  setToolTip("Faites glisser pour tourner le dôme, la molette pour l'agrandir ou le réduire.");
  setCursor(Qt::OpenHandCursor);
}

void StrutView::SetDome(std::shared_ptr<const BuilderDome> dome) {
  dome_ = std::move(dome);
  // A light holds an index into the tables of the dome it was chosen for, so it is dropped with
  // that dome.
  light_ = {};
  update();
}

void StrutView::SetLight(const PictureLight& light) {
  light_ = light;
  update();
}

void StrutView::SetView(const PictureView& view) {
  view_ = view;
  view_.tilt = std::clamp(view_.tilt, -90.0, 90.0);
  view_.zoom = std::clamp(view_.zoom, 0.25, 12.0);
  update();
}

void StrutView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (dome_) DrawStrutPicture(painter, QRectF(rect()), *dome_, view_, light_);
}

void StrutView::mousePressEvent(QMouseEvent* event) {
  dragFrom_ = event->position();
  event->accept();
}

void StrutView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPointF moved = event->position() - dragFrom_;
  dragFrom_ = event->position();
  // Half a degree a pixel: across the picture is a good half turn.
  PictureView view = view_;
  // fmod keeps the sign and the turn stays within one round: -370 becomes -10, the same view.
  view.turn = std::fmod(view.turn - moved.x() * 0.5, 360.0);
  view.tilt += moved.y() * 0.5;
  SetView(view);
  event->accept();
}

void StrutView::wheelEvent(QWheelEvent* event) {
  // A usual wheel notch is 120 units, so two notches zoom by 1.15 squared, about 1.32.
  const double steps = event->angleDelta().y() / 120.0;
  PictureView view = view_;
  view.zoom *= std::pow(1.15, steps);
  SetView(view);
  event->accept();
}
