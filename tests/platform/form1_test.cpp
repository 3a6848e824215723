// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the offscreen platform: its controls and menus as designed, and the
// user's actions reaching the rules.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/captions.h"
#include "core/dome_state.h"
#include "app/form1_rules.h"
#include "app/startup.h"
#include "core/help_window.h"
#include "platform/form1.h"
#include "platform/qt_canvas.h"
#include "support/control_names.h"

namespace {

// Decodes as UTF-8 because control names and captions hold accented letters, as in "lstDensité"
// and "mnuArêtes"; read as Latin-1, each é would become two characters and the lookup by name
// would find nothing.
QString Q(const char* text) { return QString::fromUtf8(text); }

// Searches the form's children at every depth by object name and class together, so the result is
// null both for an unknown name and for a control of another class. Most callers use the pointer
// without testing it, so a renamed control crashes those tests rather than failing an expectation.
template <class T>
T* Find(Form1& form, const char* name) {
  return form.findChild<T*>(Q(name));
}

// sendEvent delivers at once, so the effects of the key can be checked as soon as this returns. A
// line edit inserts the event's text, not its key code: a digit needs both arguments, while arrows
// and Return can go without text.
void SendKey(QWidget* target, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint at) {
  // Qt reports the buttons held after the event: a press includes its own button, a release of the
  // only button leaves none.
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
  // The point is in the target's own coordinates; the screen position is worked out from it so
  // that the two agree.
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// A push button reports a click only on a release inside it, so both halves go to the same point.
void Click(QWidget* target, Qt::MouseButton button, QPoint at) {
  SendMouse(target, QEvent::MouseButtonPress, button, at);
  SendMouse(target, QEvent::MouseButtonRelease, button, at);
}

// Events as they reach the rules, for the tests that look at the window alone.
class RecordedEvents : public WindowEvents {
 public:
  // One entry per event, in order of arrival, so that a comparison of the whole log also catches
  // events that are extra, missing or out of order.
  std::vector<std::string> Log;
  void TextChanged(const std::string& box) override { Log.push_back("text " + box); }
  void ScrollChanged(const std::string& bar) override { Log.push_back("scroll " + bar); }
  void MenuClicked(const std::string& item) override { Log.push_back("menu " + item); }
  void ButtonClicked(const std::string& button) override { Log.push_back("click " + button); }
  // A button that is neither right nor left is logged as "middle".
  void ButtonPressed(const std::string& button, MouseButton which) override {
    Log.push_back("press " + button + (which == MouseButton::Right ? " right" : which == MouseButton::Left ? " left" : " middle"));
  }
  void ListPicked(const std::string& list) override { Log.push_back("pick " + list); }
};

class Form1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // Collects the texts of messages, so that a test can check their wording and number, or that
    // there were none.
    form.SetMessageHook([this](const std::string& text) { messages.push_back(text); });
  }
  Form1 form;
  std::vector<std::string> messages;
};

struct Placement {
  const char* Name;
  int X, Y, W, H;  // pixels: the design's twips divided by 15, to the nearest
};

TEST_F(Form1Test, EveryControlStandsWhereTheDesignPutsIt) {
  const Placement places[] = {
      {"pct1", 144, 24, 633, 481},   {"txtN", 32, 8, 13, 19},       {"Label1", 48, 5, 105, 27},
      {"lblN", 10, 10, 17, 12},      {"txta", 48, 48, 20, 19},      {"lbla", 28, 50, 17, 12},
      {"txtb", 104, 48, 20, 19},     {"lblb", 83, 50, 17, 12},      {"cmdGo", 48, 72, 57, 25},
      {"cmdEnd", 736, 512, 65, 25},  {"csh", 432, 507, 89, 12},     {"txth", 464, 521, 25, 19},
      {"csv", 776, 224, 12, 81},     {"txtv", 792, 256, 22, 19},    {"lstDensité", 184, 5, 169, 267},
      {"lstS", 0, 144, 145, 259}};
  for (const Placement& p : places) {
    SCOPED_TRACE(p.Name);
    QWidget* w = Find<QWidget>(form, p.Name);
    ASSERT_NE(w, nullptr);
    const QRect design(p.X, p.Y, p.W, p.H);
    // One side must be a std::string: comparing two character pointers would compare addresses,
    // not names.
    if (p.Name == std::string("txth")) {
      // The display of the turn grows about its centre, only as far as its widest value
      // «-180» needs in the font in use (a few pixels at most).
      EXPECT_EQ(w->geometry().top(), design.top());
      EXPECT_EQ(w->geometry().height(), design.height());
      // A whole-pixel box that grows by an odd number of pixels cannot keep its exact centre. The
      // design's centre is at x = 476; a box 30 wide from x = 461 has its centre at 475, which is
      // accepted.
      EXPECT_LE(std::abs(w->geometry().center().x() - design.center().x()), 1);
      EXPECT_GE(w->geometry().width(), design.width());
      EXPECT_LE(w->geometry().width(), design.width() + 8);
    } else {
      EXPECT_EQ(w->geometry(), design);
    }
    // Geometry is relative to the parent, so the positions above mean what the design says only if
    // the parent is the central widget, below the menu bar.
    EXPECT_EQ(w->parentWidget(), form.centralWidget());
  }
  EXPECT_NE(qobject_cast<QtCanvas*>(Find<QWidget>(form, "pct1")), nullptr);
  // The canvas handed to the rules must be the very one standing in the window, or drawings would
  // go where nobody sees them.
  EXPECT_EQ(&form.Pct1(), Find<QtCanvas>(form, "pct1"));
  // Every control lies inside the client area.
  for (const Placement& p : places) EXPECT_TRUE(form.centralWidget()->rect().contains(QRect(p.X, p.Y, p.W, p.H))) << p.Name;
}

// The logic tests run on a fake window that knows a list of control names and kinds; the
// list is worth only as much as it matches the real window, both ways.
TEST_F(Form1Test, HasExactlyTheControlsTheFakeWindowKnows) {
  // First direction: each name in the list is looked up with the widget class of its kind, so a
  // control of the right name but the wrong class fails too.
  for (int i = 0; i < ControlCount(); ++i) {
    const char* name = ControlNameAt(i);
    SCOPED_TRACE(name);
    switch (ControlKindAt(i)) {
      // The window is not among its own children, so its name is compared directly instead of
      // being searched for.
      case ControlKind::Window: EXPECT_EQ(form.objectName(), Q(name)); break;
      case ControlKind::Picture: EXPECT_NE(Find<QtCanvas>(form, name), nullptr); break;
      case ControlKind::TextBox: EXPECT_NE(Find<QLineEdit>(form, name), nullptr); break;
      case ControlKind::Label: EXPECT_NE(Find<QLabel>(form, name), nullptr); break;
      case ControlKind::Button: EXPECT_NE(Find<QPushButton>(form, name), nullptr); break;
      case ControlKind::ScrollBar: EXPECT_NE(Find<QScrollBar>(form, name), nullptr); break;
      case ControlKind::List: EXPECT_NE(Find<QListWidget>(form, name), nullptr); break;
      case ControlKind::MenuItem: EXPECT_NE(Find<QAction>(form, name), nullptr); break;
    }
  }
  // Each named control and menu item of the window is in the list.
  ControlKind kind{};
  // Direct children only: lists and other composite widgets contain inner widgets that Qt creates
  // and names itself, and these do not belong in the list.
  for (QWidget* w : form.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!w->objectName().isEmpty()) {
      EXPECT_TRUE(FindControl(w->objectName().toStdString(), kind)) << w->objectName().toStdString();
    }
  }
  for (QAction* a : form.findChildren<QAction*>()) {
    // Only actions with the menu prefix are held to the list; other actions below the form are
    // passed over.
    if (a->objectName().startsWith(QStringLiteral("mnu"))) {
      EXPECT_TRUE(FindControl(a->objectName().toStdString(), kind)) << a->objectName().toStdString();
    }
  }
}

TEST_F(Form1Test, ControlsHaveTheirDesignSettings) {
  EXPECT_EQ(form.windowTitle(), Q("Etude et visualisation des dômes géodésiques"));
  EXPECT_EQ(Find<QLineEdit>(form, "txtN")->text(), "5");
  EXPECT_EQ(Find<QLineEdit>(form, "txta")->text(), "3");
  EXPECT_EQ(Find<QLineEdit>(form, "txtb")->text(), "1");
  EXPECT_EQ(Find<QLabel>(form, "Label1")->text(), Q("triangles équilatéraux          par sommet"));
  EXPECT_EQ(Find<QPushButton>(form, "cmdGo")->text(), Q("Dessiner !"));
  EXPECT_EQ(Find<QPushButton>(form, "cmdEnd")->text(), Q("Quitter !"));
  const struct {
    const char* Name;
    const char* Caption;
  } labels[] = {{"lblN", "N :"}, {"lbla", "a : "}, {"lblb", "b : "}};
  for (const auto& l : labels) {
    SCOPED_TRACE(l.Name);
    QLabel* label = Find<QLabel>(form, l.Name);
    EXPECT_EQ(label->text(), Q(l.Caption));
    // A plain QLabel does not paint its palette's Window colour unless it fills its background, so
    // the colour checked next would not show without this flag.
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(255, 255, 192));
  }
  // A line edit paints its background from the Base role, not from Window as the labels do.
  for (const char* box : {"txth", "txtv"}) EXPECT_EQ(Find<QLineEdit>(form, box)->palette().color(QPalette::Base), QColor(Qt::white));

  const struct {
    const char* Name;
    Qt::Orientation Orientation;
    int Min, Max;
  } bars[] = {{"csh", Qt::Horizontal, -180, 180}, {"csv", Qt::Vertical, -90, 90}};
  for (const auto& b : bars) {
    SCOPED_TRACE(b.Name);
    QScrollBar* bar = Find<QScrollBar>(form, b.Name);
    EXPECT_EQ(bar->orientation(), b.Orientation);
    EXPECT_EQ(bar->minimum(), b.Min);
    EXPECT_EQ(bar->maximum(), b.Max);
    EXPECT_EQ(bar->singleStep(), 1);
    EXPECT_EQ(bar->pageStep(), 5);
    EXPECT_FALSE(bar->isEnabled());
  }
  // A vertical scroll bar has its minimum at the top unless its appearance is inverted.
  EXPECT_FALSE(Find<QScrollBar>(form, "csv")->invertedAppearance()) << "−90 at the top";

  QListWidget* list = Find<QListWidget>(form, "lstDensité");
  // The form is not shown in this test, so isVisible would be false for every control; isHidden
  // tells whether this one was hidden itself.
  EXPECT_TRUE(list->isHidden());
  // Either fixed-width family will do: Liberation Mono has the same character widths as Courier
  // New, so columns made with spaces line up in both.
  EXPECT_TRUE(list->font().family() == "Courier New" || list->font().family() == "Liberation Mono") << list->font().family().toStdString();
  // Read as a real number, since pointSize would round the size to a whole point.
  EXPECT_DOUBLE_EQ(list->font().pointSizeF(), 7.2);
  QListWidget* sorter = Find<QListWidget>(form, "lstS");
  EXPECT_TRUE(sorter->isHidden());
  EXPECT_TRUE(sorter->isSortingEnabled());
}

// A caption as it reads: the "&" that marks the Alt+letter is not shown.
std::string AsShown(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Skips the mark and keeps the character after it: "E&tape" reads "Etape", and "A && B" reads
    // "A & B". A lone "&" at the very end has nothing to mark and is kept.
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown.toStdString();
}

// Appends one line per action, depth first in menu order: two spaces per level, the object name, a
// space, the caption. A submenu is listed through the action that opens it, so that action must
// carry the name. The separator has an empty caption, hence the line that ends in a space.
void Walk(const QList<QAction*>& actions, int depth, std::vector<std::string>& out) {
  for (QAction* a : actions) {
    out.push_back(std::string(2 * depth, ' ') + a->objectName().toStdString() + " " + AsShown(a->text()));
    if (a->menu()) Walk(a->menu()->actions(), depth + 1, out);
  }
}

TEST_F(Form1Test, TheMenuTreeHasItsCaptionsVerbatim) {
  // A single comparison covers order, nesting, names and captions, and an added or missing item
  // fails it as well. Spaces at the end of a line count, as after "Tables".
  const std::vector<std::string> expected = {
      "mnuOptions Options",
      "  mnuE1 Etape préparatoire 1",
      "  mnuE2 Etape préparatoire 2",
      "  mnuE3 Etape préparatoire 3",
      "  mnuE4 Etape préparatoire 4",
      "  mnuE5 Etape préparatoire 5",
      "  mnuEf Etapes finales 6 ou 7",
      "    mnuE6 Etape 6 : dôme normal (faces triangulaires)",
      "    mnuE7 Etape 7 : dôme dual (faces hexagonales et faces d'ordre N)",
      "    mnuFaces Teinte des faces",
      "      mnuColor en couleurs",
      "      mnuGris en dégradé de tons de gris",
      "    mnuArêtes Teinte des arêtes",
      "      mnuNoir Noire",
      "      mnuBlanc Blanche",
      "    mnuBmp Sauvegarder l'image du dôme (au format bmp)",
      "    mnuGif Assembler les images en GIF animé",
      "    mnuSpots Sauvegarder les coordonnées du dôme (au format g3d)",
      "      mnuG3DCouleur sans zone d'ombre",
      "      mnuG3DOmbre avec zone d'ombre",
      "  mnu00 ",
      "  mnuEsccs Etapes successives",
      "    mnuE1a7 Etapes 1 à 7",
      "    mnuPoz Durée de chacune des 6 pauses",
      "      mnuP1 1 seconde",
      "      mnuP2 2 secondes",
      "      mnuP3 3 secondes",
      "      mnuP5 5 secondes",
      "      mnuP8 8 secondes",
      "mnuFormu Formulaire",
      "mnuTables Tables ",
      "  mnuDens Liste ordonnée des densités a² + ab + b²",
      "  mnuCaract Table des caractérisques des dômes",
      "mnuConstruction Construction",
      "  mnuTableConstruction Table de construction…",
      "  mnuExportMaillage Exporter le maillage…",
      "  mnuPatron Patron à imprimer…",
      "  mnuMoyeux Moyeux à imprimer…",
      "mnuImage Image",
      "  mnuCopierImage Copier l'image",
      "  mnuEnregistrerImage Enregistrer l'image sous…",
      "  mnuImprimerImage Imprimer l'image…",
      "mnuAide Aide",
      "  mnuHlp Explications",
      "    mnuPrincipes Principes de construction des dômes géodésiques",
      "    mnuUtilisation Utilisation du logiciel",
      "  mnuAPropos A propos",
  };
  std::vector<std::string> tree;
  Walk(form.menuBar()->actions(), 0, tree);
  EXPECT_EQ(tree, expected);
  EXPECT_TRUE(Find<QAction>(form, "mnu00")->isSeparator());

  std::vector<std::string> checked;
  for (QAction* a : form.findChildren<QAction*>()) {
    if (a->isChecked()) checked.push_back(a->objectName().toStdString());
  }
  // Sorted first, so that the comparison does not depend on the order in which the actions were
  // created. The list is complete: one more item checked at the start would fail.
  std::sort(checked.begin(), checked.end());
  EXPECT_EQ(checked, (std::vector<std::string>{"mnuColor", "mnuE6", "mnuGif", "mnuNoir", "mnuP1"}));
  for (const char* item : {"mnuE1", "mnuE7", "mnuGris", "mnuBlanc", "mnuBmp", "mnuGif", "mnuG3DOmbre", "mnuE1a7", "mnuP8", "mnuDens", "mnuCaract"})
    EXPECT_TRUE(Find<QAction>(form, item)->isCheckable()) << item;
}

TEST_F(Form1Test, TheWindowOperationsActOnTheControls) {
  // Bounds are given in twips, 15 to the pixel, and rounded to the nearest: 2760 / 15 = 184, 80 /
  // 15 = 5.33 gives 5, 3165 / 15 = 211, 7968 / 15 = 531.2 gives 531.
  form.SetBounds("lstDensité", 2760, 80, 3165, 7968);
  EXPECT_EQ(Find<QWidget>(form, "lstDensité")->geometry(), QRect(184, 5, 211, 531));
  form.SetVisible("lstDensité", true);
  form.SetVisible("pct1", false);
  // True although the form itself has not been shown: Visible must report the control's own
  // setting, not whether it can be seen on the screen at this moment.
  EXPECT_TRUE(form.Visible("lstDensité"));
  EXPECT_FALSE(form.Visible("pct1"));

  form.ListAdd("lstDensité", "    [ 3; 1] =>   13");
  form.ListAdd("lstDensité", "    [ a; b] => Densité");
  EXPECT_EQ(form.ListCount("lstDensité"), 2);
  EXPECT_EQ(form.ListRow("lstDensité", 1), "    [ a; b] => Densité");
  // Rows count from 0, so 2 is one past the last; such a row reads as an empty string.
  EXPECT_EQ(form.ListRow("lstDensité", 2), "");
  // Adding rows selects none of them; -1 stands for no selection.
  EXPECT_EQ(form.ListSelected("lstDensité"), -1);
  form.ListClear("lstDensité");
  EXPECT_EQ(form.ListCount("lstDensité"), 0);

  // Rows sort as text, and the leading zeros make that the order of the numbers: without them "13"
  // would come before "7".
  form.ListAdd("lstS", "0013 = [3;1]");
  form.ListAdd("lstS", "0007 = [2;1]");
  EXPECT_EQ(form.ListRow("lstS", 0), "0007 = [2;1]") << "lstS keeps its rows sorted";

  form.SetCaption("Etude et visualisation des dômes géodésiques : étape finale n° 6");
  EXPECT_EQ(form.Caption(), "Etude et visualisation des dômes géodésiques : étape finale n° 6");
  form.SetChecked("mnuBmp", true);
  EXPECT_TRUE(form.Checked("mnuBmp"));
  form.SetEnabled("csh", true);
  EXPECT_TRUE(form.Enabled("csh"));

  const double before = form.MonotonicSeconds();
  form.SleepSeconds(0.01);
  // Only a lower bound is checked, since a sleep may last longer than asked on a busy machine.
  EXPECT_GE(form.MonotonicSeconds() - before, 0.01);
  const std::string folder = form.ProgramFolder();
  ASSERT_FALSE(folder.empty());
  // The closing slash lets a file name be appended directly.
  EXPECT_EQ(folder.back(), '/');

  form.ShowMessage("Désolé ! \r\rUn message");
  EXPECT_EQ(messages, (std::vector<std::string>{"Désolé ! \r\rUn message"}));
}

TEST_F(Form1Test, ChangesReachTheRulesOnlyWhenSomethingChanges) {
  RecordedEvents events;
  form.SetEvents(&events);
  // The box already holds "3" and the bar already stands at 0, so neither call may raise an event.
  form.SetText("txta", "3");
  form.SetValue("csh", 0);
  EXPECT_TRUE(events.Log.empty());
  form.SetText("txta", "7");
  form.SetValue("csh", 12);
  // Held at 180, the bar still moves from 12, which accounts for the second "scroll csh" in the
  // log.
  form.SetValue("csh", 500);  // beyond the range: held at 180
  EXPECT_EQ(form.Value("csh"), 180);
  EXPECT_EQ(events.Log, (std::vector<std::string>{"text txta", "scroll csh", "scroll csh"}));
  // The recorder is local and dies before the form, which belongs to the fixture; detaching it
  // keeps the form from calling a destroyed object.
  form.SetEvents(nullptr);
}

TEST_F(Form1Test, APickInTheTableIsASingleClickOrTheKeyboard) {
  RecordedEvents events;
  form.SetEvents(&events);
  form.show();
  form.SetVisible("lstDensité", true);
  QListWidget* list = Find<QListWidget>(form, "lstDensité");
  for (int i = 0; i < 10; ++i) form.ListAdd("lstDensité", "row " + std::to_string(i));

  // The click goes to the viewport, the inner widget that receives a list's mouse events, and
  // visualItemRect is given in the viewport's coordinates.
  Click(list->viewport(), Qt::LeftButton, list->visualItemRect(list->item(3)).center());
  EXPECT_EQ(events.Log, (std::vector<std::string>{"pick lstDensité"}));
  EXPECT_EQ(form.ListSelected("lstDensité"), 3);

  list->setFocus();
  SendKey(list, Qt::Key_Down);
  // The selection moves from row 3 to row 4 while the log keeps its single entry; only Return then
  // adds the second pick.
  EXPECT_EQ(events.Log.size(), 1u) << "moving through the rows picks nothing";
  EXPECT_EQ(form.ListSelected("lstDensité"), 4);
  SendKey(list, Qt::Key_Return);
  EXPECT_EQ(events.Log, (std::vector<std::string>{"pick lstDensité", "pick lstDensité"}));
  EXPECT_EQ(form.ListSelected("lstDensité"), 4);
  form.SetEvents(nullptr);
}

TEST_F(Form1Test, ClosingTheMainWindowClosesTheHelpWindow) {
  form.show();
  // A cast across to the widget side of the object, needed to ask about its visibility; it gives
  // null if the help window is not a QWidget.
  auto* help = dynamic_cast<QWidget*>(&form.Help());
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(&form.Help(), &form.Help()) << "created once";
  form.Help().ShowModeless();
  ASSERT_TRUE(help->isVisible());
  form.close();
  EXPECT_FALSE(help->isVisible());
  EXPECT_FALSE(form.isVisible());
}

// The program as it starts: the real window, its rules and the start-up.
class StartedForm1 : public Form1Test {
 protected:
  void SetUp() override {
    // The base comes first, so that the message hook is already in place for anything the start-up
    // reports.
    Form1Test::SetUp();
    ASSERT_TRUE(StartUp(st, form, form.Pct1()));
    form.show();
  }
  DomeState st;
  // Built from the state, the form and its canvas, so it must be declared after them. Being a
  // member, it already exists when SetUp runs the start-up.
  Form1Rules rules{st, form, form.Pct1()};
};

TEST_F(StartedForm1, StartsWithThePresetViewOfTheIcosahedron) {
  EXPECT_EQ(Find<QScrollBar>(form, "csh")->value(), 55);
  EXPECT_EQ(Find<QScrollBar>(form, "csv")->value(), -35);
  EXPECT_EQ(Find<QLineEdit>(form, "txth")->text(), "55");
  EXPECT_EQ(Find<QLineEdit>(form, "txtv")->text(), "-35");
  EXPECT_FALSE(form.Enabled("csh"));
  EXPECT_EQ(st.CanvasWidth, 633);
  EXPECT_EQ(st.CanvasHeight, 481);
  EXPECT_NEAR(st.WorldLeft, -3.764, 2e-3);
  EXPECT_NEAR(st.WorldRight, 2.027, 2e-3);
  EXPECT_EQ(st.AppDir, form.ProgramFolder());
  EXPECT_TRUE(messages.empty());
}

TEST_F(StartedForm1, TypingIntoTxtNIsCheckedAtOnce) {
  QLineEdit* txtN = Find<QLineEdit>(form, "txtN");
  txtN->setFocus();
  // Selecting everything makes the typed digit replace the old one; otherwise it would be entered
  // beside the "5".
  txtN->selectAll();
  SendKey(txtN, Qt::Key_4, "4");
  EXPECT_EQ(st.FacesPerVertex, 4);
  EXPECT_EQ(Find<QLineEdit>(form, "txth")->text(), "-113");
  EXPECT_EQ(Find<QLineEdit>(form, "txtv")->text(), "-20");

  txtN->selectAll();
  SendKey(txtN, Qt::Key_6, "6");
  // Exactly one message: putting the valid value back must not raise a second.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Les seules valeurs admises sont 5 (icosaèdre), 4 (octaèdre) ou 3 (tétraèdre) ! \rDésolé !");
  EXPECT_EQ(txtN->text(), "5");
  // The angle was -113 after the 4, so 55 shows that the refused 6 restores the view of the
  // icosahedron along with its number.
  EXPECT_EQ(Find<QScrollBar>(form, "csh")->value(), 55);
}

TEST_F(StartedForm1, TypingIntoADisplayBoxLeavesItsScrollBarValue) {
  QLineEdit* txth = Find<QLineEdit>(form, "txth");
  txth->setFocus();
  txth->selectAll();
  SendKey(txth, Qt::Key_9, "9");
  // The box only displays the bar's value, so the typed 9 gives way to 55.
  EXPECT_EQ(txth->text(), "55");
  EXPECT_EQ(Find<QScrollBar>(form, "csh")->value(), 55);
}

TEST_F(StartedForm1, MenuItemsFollowTheRulesNotQtsOwnToggle) {
  Find<QAction>(form, "mnuE3")->trigger();
  EXPECT_TRUE(form.Checked("mnuE3"));
  EXPECT_FALSE(form.Checked("mnuE6"));
  EXPECT_EQ(st.StepOn(3), 1);
  // Qt flips a checkable action before announcing it, so this second trigger would leave the step
  // unchecked if the rules did not set the mark again.
  Find<QAction>(form, "mnuE3")->trigger();
  EXPECT_TRUE(form.Checked("mnuE3")) << "choosing the selected step again keeps it";

  Find<QAction>(form, "mnuBmp")->trigger();
  EXPECT_TRUE(form.Checked("mnuBmp"));
  // Unlike a step, this item is an on/off option, so a second choice clears it.
  Find<QAction>(form, "mnuBmp")->trigger();
  EXPECT_FALSE(form.Checked("mnuBmp"));

  Find<QAction>(form, "mnuBlanc")->trigger();
  EXPECT_TRUE(form.Checked("mnuBlanc"));
  EXPECT_FALSE(form.Checked("mnuNoir"));
  // The choice must reach the canvas as well as the check marks, since the edges are drawn in its
  // pen.
  EXPECT_EQ(form.Pct1().PenColour(), MakeRgb(255, 255, 255));
}

TEST_F(StartedForm1, TheRightButtonOnDrawSwitchesTheAnimationMode) {
  QPushButton* go = Find<QPushButton>(form, "cmdGo");
  // QPushButton signals a click for the left button only, so the right one has to reach the rules
  // as a press.
  Click(go, Qt::RightButton, go->rect().center());
  EXPECT_EQ(st.GifMode, 1);
  EXPECT_EQ(form.windowTitle(), Q(kGifCaption));
  Click(go, Qt::RightButton, go->rect().center());
  EXPECT_EQ(st.GifMode, 0);
  EXPECT_EQ(form.windowTitle(), Q(kMainCaption));
}

TEST_F(StartedForm1, AClickOnTheTrackMovesTheViewByFive) {
  QScrollBar* csh = Find<QScrollBar>(form, "csh");
  // The bar is disabled after the start-up; it is enabled by hand here to try its steps without
  // drawing a dome first.
  csh->setEnabled(true);
  // The same action as a click on the track: one page of 5 takes the preset 55 to 60, and the
  // single step back below gives 59.
  csh->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(csh->value(), 60);
  EXPECT_EQ(Find<QLineEdit>(form, "txth")->text(), "60");
  csh->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(Find<QLineEdit>(form, "txth")->text(), "59");
}

// Counts the paintings a widget receives.
class PaintCounter : public QObject {
 public:
  // The filter sees each event before the widget does, so the widget needs no change to be
  // counted.
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int Count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    Count += event->type() == QEvent::Paint;
    // False passes the event on; true would swallow it and the widget would never be painted.
    return false;
  }
};

// A scroll-bar move redraws the dome: the canvas is painted once, with the finished
// picture, and a control that did not change is not painted at all.
TEST_F(StartedForm1, ARedrawPaintsTheCanvasOnceAndNotTheWholeWindow) {
  Find<QAction>(form, "mnuE6")->trigger();
  Click(Find<QPushButton>(form, "cmdGo"), Qt::LeftButton, Find<QPushButton>(form, "cmdGo")->rect().center());
  // Without a finished dome on the canvas, the scroll-bar move below would have nothing to redraw
  // and the counts would mean nothing.
  ASSERT_EQ(st.DomeShown, 1);
  // Carries out the paintings still pending from the first drawing before the counters are
  // attached, so that they are not counted as part of the move.
  QApplication::processEvents();
  PaintCounter canvas(&form.Pct1());
  PaintCounter unchanged(Find<QLineEdit>(form, "txtN"));
  PaintCounter shown(Find<QLineEdit>(form, "txth"));
  Find<QScrollBar>(form, "csh")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(Find<QLineEdit>(form, "txth")->text(), "56");
  // Events are not processed again after the move, so this painting must take place within the
  // scroll-bar action itself.
  EXPECT_EQ(canvas.Count, 1);
  EXPECT_EQ(unchanged.Count, 0);
  EXPECT_GE(shown.Count, 1) << "the new angle is shown during the run";
}

TEST_F(StartedForm1, QuitterEndsTheProgram) {
  QPushButton* end = Find<QPushButton>(form, "cmdEnd");
  Click(end, Qt::LeftButton, end->rect().center());
  // SetUp showed the window, so it can only be the click that has closed it.
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
