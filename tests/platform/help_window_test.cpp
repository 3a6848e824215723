// SPDX-License-Identifier: GPL-3.0-or-later
// The real help window frmHelp driven by the help commands, on the offscreen platform.
#include "platform/frm_help.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "core/files.h"
#include "help/help_commands.h"
#include "help/help_key_stream.h"
#include "help/help_store.h"
#include "support/fake_window.h"

namespace {

// A logic window whose help window is the real one.
class WindowWithFrmHelp : public FakeWindow {
 public:
  FrmHelp Form;
  // The commands therefore act on the very widgets that the tests inspect through Form.
  HelpWindow& Help() override { return Form; }
};

// Each test works on its own copies of the help files, so it may delete or overwrite them without
// touching the built ones or another test.
class FrmHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    // Two random numbers in the name keep test processes that run at the same time out of each
    // other's folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("orbelo-frmhelp-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(dir_);
    // The help files the build put beside the program.
    for (const char* name : {"Orbelo.bin", "Orbelo_formulaire.bmp"})
      std::filesystem::copy_file(std::filesystem::path(ORBELO_APP_DIR) / name, dir_ / name);
    st.AppDir = dir_.string() + "/";
    win.Folder = st.AppDir;
    // The golden ratio, about 1.618. Together with PiValue it also goes into ConvertHelpBytes when
    // a test writes a store of its own, so both must be set before any command runs.
    st.Phi = static_cast<float>((std::sqrt(5.0) + 1.0) / 2.0);
    st.PiValue = static_cast<float>(std::acos(-1.0));
    // The widgets are found by object name. A name that matches nothing gives null, which the
    // assertion below turns into a failed setup.
    text = win.Form.findChild<QTextEdit*>("rtbAide");
    picture = win.Form.findChild<QLabel*>("pctFormules");
    close = win.Form.findChild<QPushButton*>("cmdFermer");
    ASSERT_TRUE(text && picture && close);
  }
  void TearDown() override {
    // With an error code the removal reports a failure instead of throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  QString Shown() const {
    QString t = text->document()->toRawText();
    t.replace(QChar::ParagraphSeparator, u'\n');
    return t;
  }

  DomeState st;
  WindowWithFrmHelp win;
  // These three pointers are borrowed: the widgets belong to win.Form.
  QTextEdit* text = nullptr;
  QLabel* picture = nullptr;
  QPushButton* close = nullptr;
  std::filesystem::path dir_;
};

TEST_F(FrmHelpTest, TheThreeSectionsOfTheHelpDocument) {
  struct Case { const char* item; const char* caption; const char* first; const char* last; };
  const Case cases[] = {
      {"mnuPrincipes", "Principes généraux", "Principes de construction des dômes géodésiques\n",
       "tétraèdre, cube ou dodécaèdre.\n\n"},
      {"mnuUtilisation", "Utilisation du logiciel Orbelo.exe", "Utilisation du logiciel Orbelo\n",
       "sans rien enregistrer.\n\n"},
      {"mnuAPropos", "A propos du logiciel Orbelo.exe", "A propos du logiciel Orbelo\n",
       "sans aucune garantie.\n"},
  };
  // One window serves all three commands in turn, so each pass also shows that nothing of the
  // previous section remains at either end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    RunHelpCommand(st, win, c.item);
    const QString shown = Shown();
    EXPECT_EQ(win.Form.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.first))) << shown.left(80).toStdString();
    EXPECT_TRUE(shown.endsWith(QString::fromUtf8(c.last))) << shown.right(80).toStdString();
    // The cursor stands at the start, so the reader begins at the heading.
    EXPECT_EQ(text->textCursor().position(), 0);
    EXPECT_TRUE(win.Form.isVisible());
    EXPECT_TRUE(text->isVisible());
    EXPECT_FALSE(picture->isVisible());
    // No readable copy of the document may be left in the folder after a command.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Orbelo.rtf"));
  }
  // The Utilisation section names the A propos sheet without ending there.
  RunHelpCommand(st, win, "mnuUtilisation");
  // The mention is written with a non-breaking space, so it differs from the heading "A propos"
  // with its ordinary space. The next check makes sure that the following section was really cut
  // off.
  EXPECT_TRUE(Shown().contains(QString::fromUtf8("fiche A\u00A0propos")));
  EXPECT_FALSE(Shown().contains("A propos"));
}

TEST_F(FrmHelpTest, TheCutKeepsTheFormattingOfWhatRemains) {
  RunHelpCommand(st, win, "mnuUtilisation");
  QTextCursor c(text->document());
  // A cursor without a selection gives the format of the character before it, so position 1 reads
  // the first letter.
  c.setPosition(1);
  EXPECT_TRUE(c.charFormat().font().bold());  // the heading
  EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 18.0);
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(0, 70, 140));
  const int word = Shown().indexOf("Dessiner !");
  // A word that is not found gives -1, and the cursor would then read the format at the start of
  // the document instead.
  ASSERT_GT(word, 0);
  c.setPosition(word + 1);
  EXPECT_TRUE(c.charFormat().font().bold());
  c.setPosition(Shown().indexOf("Tapez") + 1);
  EXPECT_FALSE(c.charFormat().font().bold());
}

TEST_F(FrmHelpTest, TheSameCommandTwiceShowsTheSameText) {
  RunHelpCommand(st, win, "mnuPrincipes");
  const QString first = Shown();
  RunHelpCommand(st, win, "mnuAPropos");
  // The command for another section in between forces the text to be replaced, so the comparison
  // is not made with a document left untouched.
  RunHelpCommand(st, win, "mnuPrincipes");
  EXPECT_EQ(Shown(), first);
}

TEST_F(FrmHelpTest, FormulaSheetAndTextTakeTurns) {
  RunHelpCommand(st, win, "mnuPrincipes");
  RunHelpCommand(st, win, "mnuFormu");
  EXPECT_EQ(win.Form.windowTitle(), "Formulaire");
  EXPECT_TRUE(picture->isVisible());
  EXPECT_FALSE(text->isVisible());
  // A null pixmap measures 0 by 0 and would pass both size checks below.
  ASSERT_FALSE(picture->pixmap().isNull());
  // Shown at its own size: the sheet fits the place of the text box.
  EXPECT_LE(picture->pixmap().width(), picture->width());
  EXPECT_LE(picture->pixmap().height(), picture->height());

  RunHelpCommand(st, win, "mnuUtilisation");
  EXPECT_FALSE(picture->isVisible());
  EXPECT_TRUE(text->isVisible());
}

TEST_F(FrmHelpTest, FermerHidesAndTheNextCommandShowsTheWindowNormal) {
  RunHelpCommand(st, win, "mnuAPropos");
  ASSERT_TRUE(win.Form.isVisible());
  // The click runs its handler before it returns, so the window's state can be checked at once.
  close->click();
  EXPECT_FALSE(win.Form.isVisible());
  EXPECT_TRUE(Shown().startsWith("A propos"));  // it keeps its content meanwhile

  // Hiding a window does not clear its minimized state, so the next command has to restore it as
  // well as show it.
  win.Form.showMinimized();
  win.Form.hide();
  RunHelpCommand(st, win, "mnuPrincipes");
  EXPECT_TRUE(win.Form.isVisible());
  EXPECT_FALSE(win.Form.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
  EXPECT_TRUE(Shown().startsWith("Principes"));

  // This time the window is still visible when the command arrives, so the normal state must also
  // come back without a hide in between.
  win.Form.showMaximized();
  RunHelpCommand(st, win, "mnuFormu");
  EXPECT_FALSE(win.Form.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
}

TEST_F(FrmHelpTest, MissingFilesGiveAMessageInTheWindow) {
  std::filesystem::remove(dir_ / "Orbelo.bin");
  std::filesystem::remove(dir_ / "Orbelo_formulaire.bmp");
  RunHelpCommand(st, win, "mnuPrincipes");
  EXPECT_TRUE(Shown().contains(QString::fromUtf8("« Orbelo.bin » est absent")));
  RunHelpCommand(st, win, "mnuFormu");
  EXPECT_TRUE(text->isVisible());
  EXPECT_FALSE(picture->isVisible());
  EXPECT_TRUE(Shown().contains(QString::fromUtf8("« Orbelo_formulaire.bmp »")));
}

TEST_F(FrmHelpTest, AStoreThatIsAFolderIsAbsentAndADamagedOneIsSaidDamaged) {
  std::filesystem::remove(dir_ / "Orbelo.bin");
  // The name exists but cannot be read as a file, a case that a mere test for existence would take
  // for a present store.
  std::filesystem::create_directory(dir_ / "Orbelo.bin");
  ASSERT_NO_THROW(RunHelpCommand(st, win, "mnuPrincipes"));
  EXPECT_TRUE(Shown().contains(QString::fromUtf8("« Orbelo.bin » est absent"))) << Shown().toStdString();

  // Present and read, but its bytes do not decode into a rich-text document.
  std::filesystem::remove(dir_ / "Orbelo.bin");
  {
    std::ofstream out(dir_ / "Orbelo.bin", std::ios::binary);
    out << "Ce fichier a été remplacé par autre chose.";
  }
  for (const char* item : {"mnuPrincipes", "mnuAPropos"}) {
    SCOPED_TRACE(item);
    RunHelpCommand(st, win, item);
    // The whole text is compared, so no remainder of the message from the step before can stay in
    // the window.
    EXPECT_EQ(Shown(), QString::fromUtf8("Le fichier d'aide « Orbelo.bin » est endommagé : cette aide ne peut pas "
                                         "être affichée. Désolé !"));
    EXPECT_TRUE(text->isVisible());
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Orbelo.rtf"));
}

// The window lays out the whole paragraph again after each change of its document, so a
// text filled run by run costs the square of its runs: the document shown must change a
// fixed number of times per help command, however many runs the paragraph holds.
TEST_F(FrmHelpTest, TheShownDocumentChangesAsOftenForManyRunsAsForFew) {
  // Writes a store whose first section holds the given number of runs, shows it and returns how
  // many times the displayed document reported a change.
  auto changesFor = [&](int runs) {
    std::string rtf = "{\\rtf1 Principes ";
    // Bold and plain runs alternate, so neighbours cannot merge into one: 2 runs give "gras maigre
    // ".
    for (int i = 0; i < runs; ++i) rtf += i % 2 == 0 ? "{\\b gras }" : "maigre ";
    rtf += "\\par Utilisation\\par A propos}";
    const auto sum = FirstCharacterSum("Orbelo.bin", "Orbelo.rtf");
    // The store is encoded with the same sum and constants that the help command decodes it with;
    // the text checks below would fail otherwise.
    EXPECT_TRUE(WriteFileReplacing((dir_ / "Orbelo.bin").string(), ConvertHelpBytes(rtf, sum, st.Phi, st.PiValue)));
    int changes = 0;
    // The counter is tied to this document object. If a command put another document into the text
    // box, its changes would go uncounted.
    const auto counter = QObject::connect(text->document(), &QTextDocument::contentsChange, [&] { ++changes; });
    RunHelpCommand(st, win, "mnuPrincipes");
    // The handler refers to a local variable, so it must be disconnected before the function
    // returns.
    QObject::disconnect(counter);
    EXPECT_TRUE(Shown().startsWith("Principes gras maigre ")) << runs;
    // The even indexes are bold: 2 runs give (2 + 1) / 2 = 1, and 3000 give 1500.
    EXPECT_EQ(Shown().count("gras"), (runs + 1) / 2) << runs;
    return changes;
  };
  const int few = changesFor(2);
  // A count of zero would make the equality below hold without proving anything.
  EXPECT_GT(few, 0);
  EXPECT_EQ(changesFor(3000), few);
}

TEST_F(FrmHelpTest, DeleteRangeCountsCharactersBeyondTheBasicPlane) {
  // 😀 takes two places in the document but is one character of the plain text.
  ASSERT_TRUE(win.Form.LoadRichTextData("{\\rtf1 \\u-10179?\\u-8704?ab\\par cd}"));
  // The literal is split because "a" and "b" are hexadecimal digits and would otherwise be read as
  // part of the last escape.
  EXPECT_EQ(win.Form.PlainText(), "\xF0\x9F\x98\x80" "ab\ncd");
  // Two characters from the start are the emoji and "a", three UTF-16 units in the document.
  // Counting units instead would leave "ab".
  win.Form.DeleteRange(0, 2);
  EXPECT_EQ(win.Form.PlainText(), "b\ncd");
  // The range starts after "b", so the paragraph end goes too.
  win.Form.DeleteRange(1, 100);  // past the end: to the end
  EXPECT_EQ(win.Form.PlainText(), "b");
}

}  // namespace
