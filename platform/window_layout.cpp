// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_layout.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

// Keeps each control's first rectangle and anchor, and places it from these whenever the client is
// resized. The event filter set here calls Apply, which measures the client against its first size
// and passes the difference to PlaceFor. The client is also the parent, so the layout is deleted
// with it.
WindowLayout::WindowLayout(QWidget* client, QSize firstSize) : QObject(client), client_(client), firstSize_(firstSize) {
  client_->installEventFilter(this);
}

void WindowLayout::Add(QWidget* control, Anchor anchor) {
  // The geometry is read as a first place, so a control must be added before it has been moved.
  entries_[control] = Entry{control->geometry(), anchor};
}

void WindowLayout::SetFirstPlace(QWidget* control, const QRect& place) {
  auto it = entries_.find(control);
  if (it == entries_.end()) {
    control->setGeometry(place);
    return;
  }
  it->second.First = place;
  control->setGeometry(PlaceFor(place, it->second.How, dx_, dy_));
}

QRect WindowLayout::FirstPlace(QWidget* control) const {
  auto it = entries_.find(control);
  return it == entries_.end() ? QRect() : it->second.First;
}

QRect WindowLayout::PlaceFor(const QRect& first, Anchor anchor, int dx, int dy) {
  // Halves are taken toward the left and the top, the same way for every control.
  const auto half = [](int d) { return d >= 0 ? d / 2 : -((-d + 1) / 2); };
  switch (anchor) {
    case Anchor::Fixed:
      return first;
    case Anchor::Grows:
      // A size never falls below one pixel, however small the window gets.
      return QRect(first.topLeft(), QSize(std::max(1, first.width() + dx), std::max(1, first.height() + dy)));
    case Anchor::TallerOnly:
      return QRect(first.topLeft(), QSize(first.width(), std::max(1, first.height() + dy)));
    case Anchor::BelowCentre:
      // With dx = 5 the shift is 2, with dx = -5 it is -3; plain division would give -2.
      return first.translated(half(dx), dy);
    case Anchor::RightCentre:
      return first.translated(dx, half(dy));
    case Anchor::BottomRight:
      return first.translated(dx, dy);
  }
  return first;
}

void WindowLayout::Apply() {
  // Measured from the first size, not the previous one, so rounded halves do not add up over many
  // resizes.
  dx_ = client_->width() - firstSize_.width();
  dy_ = client_->height() - firstSize_.height();
  for (const auto& [control, entry] : entries_) control->setGeometry(PlaceFor(entry.First, entry.How, dx_, dy_));
}

bool WindowLayout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) Apply();
  return QObject::eventFilter(watched, event);
}
