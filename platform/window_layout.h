// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the controls of the main window follow its size: at the window's first size each
// control stands where the design puts it; as the window grows or shrinks, the canvas
// takes the room gained or gives it back, the column on its right and the row below it
// follow their edges, and the controls on the left stay.

#include <QObject>
#include <QRect>
#include <QSize>
#include <map>
#include <string>

class QWidget;

class WindowLayout : public QObject {
  Q_OBJECT

 public:
  // How a control moves when the client area is (dx, dy) larger than at its first size.
  enum class Anchor {
    Fixed,          // the left column: stays
    Grows,          // the canvas: its right and bottom edges follow the window's
    TallerOnly,     // the tables in place of the canvas: the bottom edge follows
    BelowCentre,    // the turn's bar and box: below the canvas, halfway across
    RightCentre,    // the tilt's bar and box: right of the canvas, halfway down
    BottomRight,    // "Quitter !"
  };

  // client: the widget that holds the controls; firstSize: its size at the design's.
  WindowLayout(QWidget* client, QSize firstSize);

  // A control at its first place (its geometry now), then the same control given a new
  // first place, which it takes at once, moved as the window now stands.
  void Add(QWidget* control, Anchor anchor);
  void SetFirstPlace(QWidget* control, const QRect& place);
  QRect FirstPlace(QWidget* control) const;

  // Every control placed again for the client's size now.
  void Apply();

  // Where a control of that first place and anchor stands when the client area is (dx, dy)
  // larger than at its first size.
  static QRect PlaceFor(const QRect& first, Anchor anchor, int dx, int dy);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    QRect First;
    Anchor How;
  };
  QWidget* client_;
  QSize firstSize_;
  std::map<QWidget*, Entry> entries_;
  // The client's size less its first size, as last applied; nothing moves before the
  // client is first laid out (the window shown).
  int dx_ = 0, dy_ = 0;
};
