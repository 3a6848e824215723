// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/canvas_view.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/qt_canvas.h"

namespace {

// A wheel notch is 120 eighths of a degree.
constexpr int kNotch = 120;

int DegreesOf(int pixels, double scale) {
  return static_cast<int>(std::lround(pixels * ViewTurner::kDegreesPerPixel / std::max(scale, 1e-3)));
}

}  // namespace

ViewTurner::ViewTurner(QtCanvas* canvas, QScrollBar* spin, QScrollBar* tilt, QLineEdit* spinBox, QLineEdit* tiltBox)
    : QObject(canvas), canvas_(canvas), spin_(spin), tilt_(tilt), spinBox_(spinBox), tiltBox_(tiltBox) {
  canvas_->installEventFilter(this);
  spinBox_->installEventFilter(this);
  tiltBox_->installEventFilter(this);
}

int ViewTurner::SpinAfterDrag(int spin, int dx, double scale) {
  // The spin takes x toward the viewer: a larger value turns the front to the left.
  const int turned = spin - DegreesOf(dx, scale);
  // Once round, into −180 … 179: −180 and 180 show the same view.
  return ((turned + 180) % 360 + 360) % 360 - 180;
}

int ViewTurner::TiltAfterDrag(int tilt, int dy, double scale) {
  // Upward on the screen is −dy; at the starting view a larger tilt lifts the front.
  return std::clamp(tilt - DegreesOf(dy, scale), -90, 90);
}

double ViewTurner::PictureScale() const {
  const QSize first = canvas_->FileSize();
  if (first.isEmpty()) return 1.0;
  return canvas_->PictureRect().height() / canvas_->devicePixelRatioF() / first.height();
}

bool ViewTurner::eventFilter(QObject* watched, QEvent* event) {
  if (watched == canvas_) return CanvasEvent(event);
  if (watched == spinBox_) return BoxKey(spin_, event);
  if (watched == tiltBox_) return BoxKey(tilt_, event);
  return false;
}

bool ViewTurner::CanvasEvent(QEvent* event) {
  // Until the first drawing the bars are off, and so is the mouse.
  const bool live = spin_->isEnabled() && tilt_->isEnabled();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton || !live) return false;
      dragging_ = true;
      pressedAt_ = mouse->position().toPoint();
      spinAtPress_ = spin_->value();
      tiltAtPress_ = tilt_->value();
      canvas_->setCursor(Qt::ClosedHandCursor);
      return true;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!dragging_ || !(mouse->buttons() & Qt::LeftButton)) return false;
      const QPoint moved = mouse->position().toPoint() - pressedAt_;
      const double scale = PictureScale();
      // The bars' own change redraws the dome; a move that arrives during a drawing is
      // drawn once that drawing ends.
      spin_->setValue(SpinAfterDrag(spinAtPress_, moved.x(), scale));
      tilt_->setValue(TiltAfterDrag(tiltAtPress_, moved.y(), scale));
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton || !dragging_) return false;
      dragging_ = false;
      canvas_->setCursor(Qt::OpenHandCursor);
      return true;
    }
    case QEvent::Enter:
      canvas_->setCursor(live ? Qt::OpenHandCursor : Qt::ArrowCursor);
      return false;
    case QEvent::Wheel: {
      if (!live) return false;
      auto* wheel = static_cast<QWheelEvent*>(event);
      // A notch down steps the bar on as a notch over the bar itself does.
      wheelY_ += wheel->angleDelta().y();
      wheelX_ += wheel->angleDelta().x();
      const int spinSteps = wheelY_ / kNotch, tiltSteps = wheelX_ / kNotch;
      wheelY_ -= spinSteps * kNotch;
      wheelX_ -= tiltSteps * kNotch;
      if (spinSteps != 0) spin_->setValue(SpinAfterDrag(spin_->value() - spinSteps, 0, 1));
      if (tiltSteps != 0) tilt_->setValue(std::clamp(tilt_->value() - tiltSteps, -90, 90));
      return true;
    }
    default:
      return false;
  }
}

// Up and Down step the angle by one, Page Up and Page Down by the track's step, as in a
// box of numbers; the box then shows the bar's new value.
bool ViewTurner::BoxKey(QScrollBar* bar, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !bar->isEnabled()) return false;
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up: bar->setValue(bar->value() + bar->singleStep()); return true;
    case Qt::Key_Down: bar->setValue(bar->value() - bar->singleStep()); return true;
    case Qt::Key_PageUp: bar->setValue(bar->value() + bar->pageStep()); return true;
    case Qt::Key_PageDown: bar->setValue(bar->value() - bar->pageStep()); return true;
    default: return false;
  }
}
