// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The strut picture in the construction window: a drag turns it, the wheel zooms it, and
// a row chosen in a table lights its parts.

#include <QWidget>
#include <memory>

#include "platform/strut_drawing.h"

class StrutView : public QWidget {
  Q_OBJECT

 public:
  explicit StrutView(QWidget* parent = nullptr);

  void SetDome(std::shared_ptr<const BuilderDome> dome);
  void SetLight(const PictureLight& light);
  const PictureLight& Light() const { return light_; }
  const PictureView& View() const { return view_; }
  void SetView(const PictureView& view);

  QSize sizeHint() const override { return {420, 420}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::shared_ptr<const BuilderDome> dome_;
  PictureView view_;
  PictureLight light_;
  QPointF dragFrom_;
};
