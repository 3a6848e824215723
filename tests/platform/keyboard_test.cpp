// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the help window driven from the keyboard alone, on the offscreen
// platform: Enter draws, Alt+letter opens the menus, F1, Ctrl+Q, Escape, and Tab walks the
// controls in reading order.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "core/dome_state.h"
#include "core/help_window.h"
#include "platform/form1.h"
#include "platform/mnemonic.h"
#include "platform/qt_canvas.h"

namespace {

// Drives a real Form1 and its help window with key events and checks what changes: the drawing
// values in st, the captions, the focus and which windows are visible. The KeyboardTest fixture
// gives each test a new window, state and rules, runs StartUp and waits until the window is
// active, because focus and shortcuts depend on that. Tests reach controls by object name through
// Find, which yields null when no child has both that name and that type. The mnemonic checks work
// on caption text alone and press no key.
template <class T>
T* Find(QWidget& form, const char* name) {
  return form.findChild<T*>(QString::fromUtf8(name));
}

// Lost focus gives "(none)", so it shows up as a readable mismatch in the lists compared below.
std::string NameOfFocus() {
  QWidget* w = QApplication::focusWidget();
  return w ? w->objectName().toStdString() : std::string("(none)");
}

// The real window with its rules and start-up, shown and active, its messages kept.
class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hooked before StartUp, so that a message raised during start-up is kept too and fails the
    // tests that expect none.
    form.SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    ASSERT_TRUE(StartUp(st, form, form.Pct1()));
    // Set after StartUp, which fills AppDir from the form's program folder and would overwrite a
    // value given earlier.
    st.AppDir = ORBELO_APP_DIR "/";  // the built help files
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  Form1 form;
  std::vector<std::string> messages;
  DomeState st;
  // Declared last because its initialiser takes st, form and the canvas of form: members are built
  // in declaration order and destroyed in reverse.
  Form1Rules rules{st, form, form.Pct1()};
};

TEST_F(KeyboardTest, EnterInTheBoxesOrOnTheButtonDrawsAsAClickDoes) {
  struct Case {
    const char* control;
    Qt::Key key;
  };
  // Qt tells the main Return key from the keypad's Enter, so a box and the button are tried with
  // both.
  const Case cases[] = {{"txtN", Qt::Key_Return}, {"txta", Qt::Key_Return}, {"txtb", Qt::Key_Return},
                        {"cmdGo", Qt::Key_Return}, {"txta", Qt::Key_Enter}, {"cmdGo", Qt::Key_Enter}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // The flag and the caption are spoiled before each key; otherwise the first case's drawing
    // would satisfy all the later ones.
    st.DomeShown = 0;
    form.SetCaption("avant");
    QWidget* target = Find<QWidget>(form, c.control);
    target->setFocus();
    QTest::keyClick(target, c.key);
    EXPECT_EQ(st.DomeShown, 1);
    EXPECT_EQ(form.Caption(), "Etude et visualisation des dômes géodésiques : étape finale n° 6");
    EXPECT_TRUE(form.Enabled("csh"));
    // 3 and 1 are what the boxes hold at start-up, since nothing is typed here.
    EXPECT_EQ(st.LatticeA, 3);
    EXPECT_EQ(st.LatticeB, 1);
  }
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(Find<QPushButton>(form, "cmdGo")->isDefault());
}

TEST_F(KeyboardTest, EnterDrawsWhatTheBoxesSay) {
  QLineEdit* a = Find<QLineEdit>(form, "txta");
  QLineEdit* b = Find<QLineEdit>(form, "txtb");
  a->setFocus();
  // Selecting first makes the digit replace the starting 3; without it the box would hold two
  // digits.
  a->selectAll();
  QTest::keyClicks(a, "4");
  b->setFocus();
  b->selectAll();
  QTest::keyClicks(b, "2");
  QTest::keyClick(b, Qt::Key_Return);
  EXPECT_EQ(st.LatticeA, 4);
  EXPECT_EQ(st.LatticeB, 2);
  // The terms are a², ab and b². Swapped boxes would also give 28, so only the two checks above
  // tell a from b.
  EXPECT_EQ(st.Density, 28);  // 16 + 8 + 4
}

// Undoes the menu marking: a single & is dropped and the character after it kept, so "&Noir &&
// blanc" gives "Noir & blanc". An & at the very end has nothing to mark and stays as text.
std::string Visible(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown.toStdString();
}

// Walks the menus recursively with a new set of keys at each level: a letter may return in another
// menu but not among items side by side. Failures do not stop the walk, so one run names every
// offending item.
void CheckMnemonics(const QList<QAction*>& actions, const std::string& where) {
  std::set<QString> keys;
  for (QAction* a : actions) {
    if (a->isSeparator()) continue;
    SCOPED_TRACE(where + " > " + a->objectName().toStdString());
    const QKeySequence key = QKeySequence::mnemonic(a->text());
    EXPECT_FALSE(key.isEmpty()) << "no Alt+letter in " << a->text().toStdString();
    EXPECT_TRUE(keys.insert(key.toString()).second) << "Alt+letter used twice: " << key.toString().toStdString();
    if (a->menu()) CheckMnemonics(a->menu()->actions(), where + " > " + a->objectName().toStdString());
  }
}

TEST_F(KeyboardTest, EveryMenuAndItemHasItsOwnAltLetter) {
  CheckMnemonics(form.menuBar()->actions(), "menu bar");
  // The underline does not change what the captions say.
  const std::map<std::string, std::string> captions = {
      {"mnuOptions", "Options"},
      {"mnuGris", "en dégradé de tons de gris"},
      {"mnuArêtes", "Teinte des arêtes"},
      {"mnuBmp", "Sauvegarder l'image du dôme (au format bmp)"},
      {"mnuGif", "Assembler les images en GIF animé"},
      {"mnuE1a7", "Etapes 1 à 7"},
      {"mnuTables", "Tables "},
      {"mnuAPropos", "A propos"}};
  for (const auto& [name, caption] : captions) {
    EXPECT_EQ(Visible(Find<QAction>(form, name.c_str())->text()), caption) << name;
  }
}

// A menu or item added later, with or without a letter of its own in the table, still gets
// an Alt+letter that none beside it has.
TEST(Mnemonic, TheLetterIsFreeAmongTheItemsBesideIt) {
  struct Case {
    const char* caption;
    char preferred;  // 0: none in the table
    QStringList besideIt;
    const char* marked;
  };
  // The expected results fix the order of choice: the preferred letter, then the first letters of
  // words, then letters inside a word. In "Exporter le maillage…" E and l are taken, so m is
  // marked although x is free and comes sooner; "Construction" has no second word, so it falls
  // back to o. An & that belongs to the caption is doubled.
  const Case cases[] = {
      {"Options", 'O', {}, "&Options"},
      {"Tables ", 'T', {"&Options", "&Formulaire"}, "&Tables "},
      {"Construction", 'C', {"&Couleurs"}, "C&onstruction"},
      {"Ouvrir", 'O', {"&options"}, "O&uvrir"},  // Alt+O and Alt+Shift+O are one key
      {"Assembler les images en GIF animé", 0, {"Etape préparatoire &1", "Etapes &successives"},
       "&Assembler les images en GIF animé"},
      {"Exporter le maillage…", 0, {"&Exporter", "Tab&le"}, "Exporter le &maillage…"},
      {"Noir & blanc", 'N', {}, "&Noir && blanc"},
      {"Étape finale", 0, {}, "&Étape finale"},
      {"1 seconde", '1', {"&1 minute"}, "1 &seconde"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(WithMnemonic(QString::fromUtf8(c.caption), c.preferred ? QChar(c.preferred) : QChar(), c.besideIt)
                  .toStdString(),
              c.marked);
  }
}

// The key is sent to the box itself, so the unchanged "3" shows that the menu took it and no
// letter was typed.
TEST_F(KeyboardTest, AltOOpensTheOptionsMenuInsteadOfTypingIntoA) {
  QLineEdit* a = Find<QLineEdit>(form, "txta");
  a->setFocus();
  QTest::keyClick(a, Qt::Key_O, Qt::AltModifier);
  auto* options = Find<QMenu>(form, "mnuOptions");
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->isVisible());
  EXPECT_EQ(a->text().toStdString(), "3");
  options->close();
}

TEST_F(KeyboardTest, F1ShowsTheGeneralPrinciples) {
  QTest::keyClick(Find<QLineEdit>(form, "txta"), Qt::Key_F1);
  // Help() is not typed as a widget; the cast reaches the QWidget behind it, and gives null if
  // there is none.
  auto* help = dynamic_cast<QWidget*>(&form.Help());
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->windowTitle().toStdString(), "Principes généraux");
  EXPECT_TRUE(messages.empty());
}

TEST_F(KeyboardTest, EscapeClosesTheHelpWindowAsFermerDoes) {
  form.Help().SetCaption("Principes généraux");
  form.Help().ShowModeless();
  auto* help = dynamic_cast<QWidget*>(&form.Help());
  ASSERT_TRUE(QTest::qWaitForWindowActive(help));
  for (const char* inside : {"rtbAide", "cmdFermer"}) {
    SCOPED_TRACE(inside);
    // Escape hid the window in the pass before, so it is shown and made active again for the next
    // control.
    form.Help().ShowModeless();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    QWidget* target = Find<QWidget>(*help, inside);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
  }
  EXPECT_TRUE(form.isVisible()) << "Escape closes the help window only";
}

TEST_F(KeyboardTest, CtrlQQuitsAsQuitterDoes) {
  QTest::keyClick(Find<QLineEdit>(form, "txta"), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(form.Quitting());
}

// The help window is a window of its own, so the shortcut has to work there as well and close
// both.
TEST_F(KeyboardTest, CtrlQQuitsFromTheHelpWindowToo) {
  form.Help().ShowModeless();
  auto* help = dynamic_cast<QWidget*>(&form.Help());
  ASSERT_TRUE(QTest::qWaitForWindowActive(help));
  QTest::keyClick(help, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(help->isVisible());
}

TEST_F(KeyboardTest, TabWalksTheControlsInReadingOrder) {
  struct Case {
    const char* name;
    bool drawn;  // the scroll bars are enabled and the tables list shown
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"at start", false, {"txta", "txtb", "cmdGo", "txtv", "txth", "cmdEnd", "txtN"}},
      {"with a drawing and a table",
       true,
       {"txta", "txtb", "cmdGo", "lstDensité", "csv", "txtv", "csh", "txth", "cmdEnd", "txtN"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Tab passes over disabled and hidden controls, so these three switches alone account for the
    // difference between the two orders.
    form.SetEnabled("csh", c.drawn);
    form.SetEnabled("csv", c.drawn);
    form.SetVisible("lstDensité", c.drawn);
    Find<QWidget>(form, "txtN")->setFocus();
    ASSERT_EQ(NameOfFocus(), "txtN");
    std::vector<std::string> walked;
    for (std::size_t i = 0; i < c.order.size(); ++i) {
      // Each key goes to the control that has the focus now, so a step starts where the last one
      // ended. The walk starts on txtN and must come back to it, which proves the ring is closed.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      walked.push_back(NameOfFocus());
    }
    EXPECT_EQ(walked, c.order);
    // Shift+Tab walks back the same way.
    std::vector<std::string> back;
    for (std::size_t i = 0; i < c.order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      back.push_back(NameOfFocus());
    }
    // Going back from txtN, the first stop is the control before it. For the first case that gives
    // cmdEnd, txth, txtv, cmdGo, txtb, txta and then txtN: the reversed order without its first
    // entry, which is added at the end.
    std::vector<std::string> expectedBack(c.order.rbegin() + 1, c.order.rend());
    expectedBack.push_back(c.order.back());
    EXPECT_EQ(back, expectedBack);
  }
}

TEST_F(KeyboardTest, TheScrollBarsTurnTheViewFromTheKeyboard) {
  // Draws first, because a disabled bar takes no focus and a drawing is what enables the bars.
  QTest::keyClick(Find<QPushButton>(form, "cmdGo"), Qt::Key_Return);
  // The thumb goes where the key points: right and down raise the value (−90 is at the
  // top of csv); a page key moves by the track step of 5.
  struct Case {
    const char* bar;
    Qt::Key key;
    int from, to;
  };
  // The order matters: each case starts from the value the previous one left on that bar, csh
  // going 55, 56, 55, 60, 55 and then 180. A new case must keep the chain unbroken.
  const Case cases[] = {{"csh", Qt::Key_Right, 55, 56}, {"csh", Qt::Key_Left, 56, 55},   {"csh", Qt::Key_PageDown, 55, 60},
                        {"csh", Qt::Key_PageUp, 60, 55}, {"csv", Qt::Key_Down, -35, -34}, {"csv", Qt::Key_Up, -34, -35},
                        {"csh", Qt::Key_End, 55, 180},   {"csv", Qt::Key_Home, -35, -90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bar) + " " + std::to_string(c.from) + " to " + std::to_string(c.to));
    auto* bar = Find<QScrollBar>(form, c.bar);
    bar->setFocus();
    ASSERT_EQ(NameOfFocus(), c.bar);
    ASSERT_EQ(bar->value(), c.from);
    QTest::keyClick(bar, c.key);
    EXPECT_EQ(bar->value(), c.to);
    // Each bar also writes its value to its own box, csh to txth and csv to txtv.
    EXPECT_EQ(form.Text(c.bar == std::string("csh") ? "txth" : "txtv"), std::to_string(c.to));
  }
}

}  // namespace
