// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it follows its size and the screen: the layout of its controls, the
// canvas drawn again at its new size, the window kept on the screen.
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "platform/canvas_view.h"
#include "platform/form1.h"
#include "platform/qt_canvas.h"
#include "platform/window_layout.h"

namespace {

// The client area at the window's first size, as designed (12216 × 8124 twips).
QSize FirstClientSize() { return QSize(Form1::TwipsToPixels(12216), Form1::TwipsToPixels(8124)); }

// The style of the window, except that a control with the keyboard shows its focus mark
// however the focus came (the mark otherwise shows only once the keyboard has moved it).
class FocusShownStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (Shown<QStyleOptionFocusRect>(option, [&](const QStyleOption* o) { QProxyStyle::drawPrimitive(element, o, painter, widget); }) ||
        Shown<QStyleOptionButton>(option, [&](const QStyleOption* o) { QProxyStyle::drawPrimitive(element, o, painter, widget); }))
      return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (!Shown<QStyleOptionButton>(option, [&](const QStyleOption* o) { QProxyStyle::drawControl(element, o, painter, widget); }))
      QProxyStyle::drawControl(element, option, painter, widget);
    // The default button's frame is lit with or without the keyboard: a focus frame
    // inside it tells them apart.
    if (element == CE_PushButton && option && (option->state & State_HasFocus)) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(*option);
      focus.state |= State_KeyboardFocusChange;
      focus.rect = subElementRect(SE_PushButtonFocusRect, option, widget);
      QProxyStyle::drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
  }

 private:
  // Draws with the focus marked as come from the keyboard, when the option is of kind T
  // and has the focus.
  template <class T, class Draw>
  static bool Shown(const QStyleOption* option, const Draw& draw) {
    const auto* typed = qstyleoption_cast<const T*>(option);
    if (!typed || !(typed->state & State_HasFocus) || (typed->state & State_KeyboardFocusChange)) return false;
    T shown = *typed;
    shown.state |= State_KeyboardFocusChange;
    draw(&shown);
    return true;
  }
};

// The smallest client area: the canvas keeps two thirds of its height, and the row below
// it still clears the column on its left.
constexpr QSize kLeastClientSize(600, 420);

}  // namespace

void Form1::BuildLayout() {
  using Anchor = WindowLayout::Anchor;
  layout_ = new WindowLayout(client_, FirstClientSize());
  const std::pair<const char*, Anchor> anchors[] = {
      {"pct1", Anchor::Grows},          {"txtN", Anchor::Fixed},       {"Label1", Anchor::Fixed},
      {"lblN", Anchor::Fixed},          {"txta", Anchor::Fixed},       {"lbla", Anchor::Fixed},
      {"txtb", Anchor::Fixed},          {"lblb", Anchor::Fixed},       {"cmdGo", Anchor::Fixed},
      {"cmdEnd", Anchor::BottomRight},  {"csh", Anchor::BelowCentre},  {"txth", Anchor::BelowCentre},
      {"csv", Anchor::RightCentre},     {"txtv", Anchor::RightCentre}, {"lstDensité", Anchor::TallerOnly},
      {"lstS", Anchor::Fixed},          {"cmdStop", Anchor::Fixed}};
  for (const auto& [name, anchor] : anchors) layout_->Add(Control(name), anchor);
  client_->setMinimumSize(kLeastClientSize);

  // The picture files keep the canvas's first size; the screen's picture follows it.
  pct1_->SetFileSize(pct1_->size());
  resizeTimer_ = new QTimer(this);
  resizeTimer_->setSingleShot(true);
  resizeTimer_->setInterval(0);
  connect(pct1_, &QtCanvas::PictureSizeChanged, resizeTimer_, qOverload<>(&QTimer::start));
  connect(resizeTimer_, &QTimer::timeout, this, [this] {
    if (events_ && !quitting_) events_->CanvasResized();
  });

  new ViewTurner(pct1_, qobject_cast<QScrollBar*>(Control("csh")), qobject_cast<QScrollBar*>(Control("csv")), qobject_cast<QLineEdit*>(Control("txth")),
                 qobject_cast<QLineEdit*>(Control("txtv")));
  BuildAccess();
}

// Names and descriptions for screen readers, from the labels beside the controls; each
// label is tied to its box. The focus mark of every control shows from the start, not
// only once the keyboard has moved it.
void Form1::BuildAccess() {
  struct Access {
    const char* Control;
    const char* Name;
    const char* Description;
  };
  const Access access[] = {
      {"txtN", "N", "Nombre de triangles équilatéraux par sommet : 3, 4 ou 5"},
      {"txta", "a", "Paramètre a du réseau, de 1 à 33"},
      {"txtb", "b", "Paramètre b du réseau, de 0 à a"},
      {"cmdGo", "Dessiner", "Dessine l'étape choisie ; le bouton droit passe au mode d'animation et en revient"},
      {"cmdEnd", "Quitter", "Termine le programme"},
      {"cmdStop", "Arrêter", "Arrête le dessin en cours ; la touche Échap fait de même"},
      {"csh", "Rotation autour de l'axe vertical", "En degrés, de -180 à 180"},
      {"txth", "Angle de rotation", "En degrés ; les flèches Haut et Bas le changent d'un degré"},
      {"csv", "Inclinaison", "En degrés, de -90 en haut à 90 en bas"},
      {"txtv", "Angle d'inclinaison", "En degrés ; les flèches Haut et Bas le changent d'un degré"},
      {"pct1", "Image du dôme",
       "Faire glisser la souris tourne le dôme, la molette le tourne d'un degré par cran ; le clic droit "
       "copie, enregistre ou imprime l'image"},
      {"lstDensité", "Table", "Un clic sur une ligne, ou Entrée, dessine ce dôme"},
      {"lstS", "Liste de tri", "Liste cachée"},
  };
  for (const Access& a : access) {
    QWidget* w = Control(a.Control);
    w->setAccessibleName(QString::fromUtf8(a.Name));
    w->setAccessibleDescription(QString::fromUtf8(a.Description));
  }
  const std::pair<const char*, const char*> labels[] = {
      {"lblN", "txtN"}, {"Label1", "txtN"}, {"lbla", "txta"}, {"lblb", "txtb"}};
  for (const auto& [label, box] : labels) qobject_cast<QLabel*>(Control(label))->setBuddy(Control(box));
  auto* style = new FocusShownStyle();
  style->setParent(this);
  for (const char* button : {"cmdGo", "cmdEnd", "cmdStop"}) Control(button)->setStyle(style);
}

// At its first size, unless the screen is too small for it: then as large as the screen's
// free room allows, down to the least size.
void Form1::FitOnScreen() {
  const QScreen* shown = screen();
  if (!shown) return;
  const QRect room = shown->availableGeometry();
  // The frame the window system adds, as far as it is known before the window is shown.
  const QSize frame = frameGeometry().size() - geometry().size();
  const QSize most = room.size() - frame;
  if (width() <= most.width() && height() <= most.height()) return;
  const QSize least = minimumSizeHint().expandedTo(minimumSize());
  resize(std::max(least.width(), std::min(width(), most.width())), std::max(least.height(), std::min(height(), most.height())));
  move(std::max(room.left(), std::min(x(), room.right() - frameGeometry().width())),
       std::max(room.top(), std::min(y(), room.bottom() - frameGeometry().height())));
}

void Form1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!fittedOnScreen_ && !event->spontaneous()) {
    fittedOnScreen_ = true;
    FitOnScreen();
  }
}
