// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The view turned by the mouse and the keyboard as by the two scroll bars: a drag on the
// picture moves the bars (across: the turn about the vertical, csh; up and down: the
// tilt, csv), the wheel steps them by one a notch, and Up and Down in the angle boxes
// step the angle they show. The bars do the rest: their change redraws the dome.

#include <QObject>
#include <QPoint>

class QLineEdit;
class QScrollBar;
class QtCanvas;

class ViewTurner : public QObject {
  Q_OBJECT

 public:
  // Degrees a pixel of drag turns the dome, at the canvas's first size; the picture
  // grown or shrunk turns by as much for the same stretch of the picture.
  static constexpr double kDegreesPerPixel = 0.5;

  ViewTurner(QtCanvas* canvas, QScrollBar* spin, QScrollBar* tilt, QLineEdit* spinBox, QLineEdit* tiltBox);

  // The bars' values a drag of (dx, dy) pixels leaves, from (spin, tilt), on a picture
  // scale times its first size: dragging right turns the front of the dome to the right,
  // dragging up tips it up; the turn goes round past ±180, the tilt stops at ±90.
  static int SpinAfterDrag(int spin, int dx, double scale);
  static int TiltAfterDrag(int tilt, int dy, double scale);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool CanvasEvent(QEvent* event);
  bool BoxKey(QScrollBar* bar, QEvent* event);
  double PictureScale() const;  // of the picture on screen to its first size, in the widget's units

  QtCanvas* canvas_;
  QScrollBar* spin_;
  QScrollBar* tilt_;
  QLineEdit* spinBox_;
  QLineEdit* tiltBox_;
  bool dragging_ = false;
  QPoint pressedAt_;
  int spinAtPress_ = 0, tiltAtPress_ = 0;
  int wheelX_ = 0, wheelY_ = 0;  // eighths of a degree of wheel not yet a notch
};
