// SPDX-License-Identifier: GPL-3.0-or-later
// The settings kept from one session to the next, in a settings file of the test's own:
// every kept value back after a new start, a damaged or foreign file left aside with one
// line, --reset, and the first run's state.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "core/captions.h"
#include "core/dome_state.h"
#include "platform/command_line.h"
#include "platform/form1.h"
#include "platform/frm_construction.h"
#include "platform/qt_canvas.h"
#include "platform/settings.h"

namespace fs = std::filesystem;

namespace {

// One life of the program with its settings file, as main.cpp wires it.
struct Session {
  // The hook goes in first so that a message shown during start-up is already collected. The
  // keeper comes last: it works on a window and a record that StartUp has already put in their
  // first state, so kept values replace that state and are not themselves overwritten by it.
  explicit Session(const QString& file, bool reset = false) {
    form.SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    started = StartUp(st, form, form.Pct1());
    keeper = std::make_unique<SettingsKeeper>(file, reset, st, form, form.Pct1(), err);
  }
  QAction* Item(const char* name) { return form.findChild<QAction*>(QString::fromUtf8(name)); }
  template <class T>
  T* Find(QObject& in, const char* name) { return in.findChild<T*>(QString::fromUtf8(name)); }
  // Types into a box of the construction window and ends with Enter, as the user does.
  void Type(QWidget* box, const char* text) {
    // A list box is not a QLineEdit, so its own edit field is taken instead. The fatal check
    // leaves only this function, and the calling test goes on.
    auto* edit = qobject_cast<QLineEdit*>(box);
    if (auto* list = qobject_cast<QComboBox*>(box)) edit = list->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Selecting the old text first makes the typed text replace it; without this "25" would be
    // added to what the box already shows.
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
    QTest::keyClick(edit, Qt::Key_Return);
  }

  Form1 form;
  DomeState st;
  // Member initialisers run before the constructor body, so the rules are already attached to the
  // window when StartUp is called.
  Form1Rules rules{st, form, form.Pct1()};
  std::ostringstream err;
  std::vector<std::string> messages;
  bool started = false;
  // Held by pointer because it must be made after StartUp and a test may end it before the rest.
  // Being the last member it is also destroyed first, while the window, the record and the error
  // stream it was given still exist.
  std::unique_ptr<SettingsKeeper> keeper;
};

// Process number and test name go into the folder name, so tests running side by side do not share
// a settings file. Removing the folder before the test as well clears what a broken-off run may
// have left.
class KeptSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("orbelo-settings-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Only the outer folder is created. The path below it is missing on purpose of a real first
    // start: WriteFile makes it for the tests, and the keeper has to manage by itself.
    file = QString::fromStdString((folder / "config/Orbelo/Orbelo.conf").string());
  }
  void TearDown() override { fs::remove_all(folder); }

  void WriteFile(const std::string& bytes) {
    fs::create_directories(fs::path(file.toStdString()).parent_path());
    // The file object closes at the end of the function, so the bytes are on disk before the
    // caller starts a session.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
  }
  std::string FileText() {
    // A missing file and an empty one both give an empty text; a test that must tell them apart
    // asks QFile::exists.
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  static bool Eventually(const std::function<bool()>& condition) {
    QDeadlineTimer guard(60000);  // a guard against a hang, not a measure
    while (!condition() && !guard.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asked once more after the loop, so a condition that comes true in the last turn before the
    // minute runs out still passes.
    return condition();
  }

  // The window and the record as a first start leaves them.
  static void ExpectFirstRunState(Session& s) {
    EXPECT_EQ(s.form.Text("txtN"), "5");
    EXPECT_EQ(s.form.Text("txta"), "3");
    EXPECT_EQ(s.form.Text("txtb"), "1");
    EXPECT_EQ(s.form.Value("csh"), 55);
    EXPECT_EQ(s.form.Value("csv"), -35);
    EXPECT_EQ(s.form.Text("txth"), "55");
    EXPECT_EQ(s.form.Text("txtv"), "-35");
    EXPECT_FALSE(s.form.Enabled("csh"));
    // Step 6 alone is on, matching the single step item mnuE6 in the list of checked items below.
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(s.st.StepOn(k), k == 6 ? 1 : 0) << k;
    EXPECT_EQ(s.st.AllSteps, 0);
    EXPECT_EQ(s.st.PauseSeconds, 1);
    EXPECT_EQ(s.st.GifMode, 0);
    EXPECT_EQ(s.st.DomeShown, 0);
    std::vector<std::string> checked;
    // The whole list of checked items is compared, not just the expected ones, so an item wrongly
    // left checked fails too. It is sorted because findChildren follows the object tree, not the
    // alphabet.
    for (QAction* a : s.form.findChildren<QAction*>()) {
      if (a->isChecked()) checked.push_back(a->objectName().toStdString());
    }
    std::sort(checked.begin(), checked.end());
    EXPECT_EQ(checked, (std::vector<std::string>{"mnuColor", "mnuE6", "mnuGif", "mnuNoir", "mnuP1"}));
    EXPECT_EQ(s.form.windowTitle().toStdString(), kMainCaption);
  }

  fs::path folder;
  QString file;
};

TEST_F(KeptSettings, AFirstRunShowsTheStartUpStateAndSaysNothing) {
  Session s(file);
  ASSERT_TRUE(s.started);
  ExpectFirstRunState(s);
  // A file that does not exist is the normal first start, unlike a damaged one, and must not
  // produce a line.
  EXPECT_EQ(s.err.str(), "");
  EXPECT_EQ(s.form.ConstructionForm(), nullptr) << "the construction window waits to be asked for";
}

// The first session lives in a block of its own and is gone before the second starts. The second
// has a new window and a new record, so any value that differs from the first-run state can only
// have come through the file.
TEST_F(KeptSettings, EveryKeptValueIsBackAtTheNextStart) {
  const QString exports = QString::fromStdString((folder / "exports").string());
  QDir().mkpath(exports);
  std::string trailer;
  QRect place;
  {
    Session s(file);
    // These are clicks, so they toggle or choose: mnuGif is checked at first start and this click
    // clears it, while mnuBmp becomes checked. mnuGris takes the place of mnuColor.
    for (const char* item : {"mnuE3", "mnuP5", "mnuGris", "mnuBlanc", "mnuBmp", "mnuGif", "mnuG3DOmbre"}) s.Item(item)->trigger();
    s.form.SetText("txtN", "4");
    s.form.SetText("txta", "7");
    s.form.SetText("txtb", "2");
    // No dome has been drawn, so the bars are still disabled; their values can be set all the same
    // and must be kept.
    s.form.SetValue("csh", 100);
    s.form.SetValue("csv", 20);
    QPushButton* go = s.Find<QPushButton>(s.form, "cmdGo");
    // A right click on the button switches the GIF mode, which the next line confirms before
    // anything relies on it.
    QTest::mouseClick(go, Qt::RightButton, {}, go->rect().center());
    ASSERT_EQ(s.st.GifMode, 1);
    // The text is remembered rather than written out here, so the test asks only that the second
    // session has the same one.
    trailer = s.st.SceneTrailer;

    s.Item("mnuTableConstruction")->trigger();
    FrmConstruction* construction = s.form.ConstructionForm();
    ASSERT_NE(construction, nullptr);
    s.Type(s.Find<QWidget>(*construction, "txtRayon"), "2,5");
    s.Type(s.Find<QWidget>(*construction, "cboCoupe"), "5/8");
    s.Find<QComboBox>(*construction, "cboForme")->setCurrentIndex(1);
    s.Type(s.Find<QWidget>(*construction, "txtReserve"), "25");
    // Checked in the first session already, so that a radius refused on entry is not mistaken for
    // one lost in the file.
    ASSERT_EQ(construction->Choices().RadiusText(), "2,5");
    // The CSV dialog left in a folder of its own.
    s.form.SetFileAsker([&](const FileQuestion&) { return std::optional<std::string>((exports + "/t.csv").toStdString()); });
    // The asker set above answers in place of the dialog. The folder of its answer is what the
    // second session must find under the dialog's title.
    QTest::mouseClick(s.Find<QPushButton>(*construction, "cmdCsv"), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(exports + "/t.csv"));
    construction->hide();

    s.form.setGeometry(60, 70, 900, 640);
    // Read back from the window instead of repeating the numbers, in case the size asked for was
    // adjusted.
    place = s.form.geometry();
    // Written when it changes: the file soon holds the pause, without a word from the test.
    EXPECT_TRUE(Eventually([&] { return FileText().find("pause=5") != std::string::npos; })) << FileText();
  }

  Session s(file);
  EXPECT_EQ(s.err.str(), "");
  EXPECT_TRUE(s.form.Checked("mnuE3"));
  EXPECT_FALSE(s.form.Checked("mnuE6"));
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(s.st.StepOn(k), k == 3 ? 1 : 0) << k;
  EXPECT_TRUE(s.form.Checked("mnuP5"));
  EXPECT_EQ(s.st.PauseSeconds, 5);
  EXPECT_TRUE(s.form.Checked("mnuGris"));
  EXPECT_FALSE(s.form.Checked("mnuColor"));
  EXPECT_TRUE(s.form.Checked("mnuBlanc"));
  EXPECT_TRUE(s.form.Checked("mnuBmp"));
  EXPECT_FALSE(s.form.Checked("mnuGif"));
  EXPECT_TRUE(s.form.Checked("mnuG3DOmbre"));
  EXPECT_EQ(s.st.SceneTrailer, trailer);
  EXPECT_EQ(s.form.Text("txtN"), "4");
  // The record must follow the box: a value put back only on screen would leave the next drawing
  // with the old number.
  EXPECT_EQ(s.st.FacesPerVertex, 4);
  EXPECT_EQ(s.form.Text("txta"), "7");
  EXPECT_EQ(s.form.Text("txtb"), "2");
  EXPECT_EQ(s.form.Value("csh"), 100);
  EXPECT_EQ(s.form.Value("csv"), 20);
  EXPECT_EQ(s.form.Text("txth"), "100");
  EXPECT_EQ(s.st.GifMode, 1);
  EXPECT_EQ(s.form.windowTitle().toStdString(), kGifCaption);
  const FrmConstruction* construction = s.form.ConstructionForm();
  // Nobody has opened the construction window in this session. It exists because there were kept
  // choices to hold, whereas a first run leaves it null.
  ASSERT_NE(construction, nullptr);
  EXPECT_EQ(construction->Choices().RadiusText(), "2,5");
  EXPECT_EQ(construction->Choices().CutText(), "5/8");
  EXPECT_TRUE(construction->Choices().Request().dual);
  EXPECT_EQ(construction->Values().allowanceMm, 25);
  EXPECT_EQ(s.form.DialogFolders().at("Exporter la table de construction"), exports.toStdString());
  // The dialog opens there again.
  std::string proposed;
  s.form.SetFileAsker([&](const FileQuestion& q) {
    proposed = q.proposed;
    // An empty answer stands for a cancelled dialog: the proposed path is noted and no file is
    // named.
    return std::optional<std::string>();
  });
  s.Item("mnuTableConstruction")->trigger();
  QTest::mouseClick(s.Find<QPushButton>(*s.form.ConstructionForm(), "cmdCsv"), Qt::LeftButton);
  // A search that may match only at position 0 is a prefix test. The added slash keeps a folder
  // whose name merely begins with "exports" from passing.
  EXPECT_EQ(proposed.rfind(exports.toStdString() + "/", 0), 0u) << proposed;
  // Only the size is compared, since a window system may choose the position itself.
  EXPECT_EQ(s.form.geometry().size(), place.size());
  // Nothing drawn at start, as always: the bars wait for the first drawing.
  EXPECT_EQ(s.st.DomeShown, 0);
  EXPECT_FALSE(s.form.Enabled("csh"));
}

TEST_F(KeptSettings, ADamagedOrForeignFileIsLeftAsideWithOneLine) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* said;  // a piece of the one line on standard error
  };
  // Four files fail as a whole: foreign, empty or of another format number. The one out of range
  // has a good header, so its values are looked at: N=9, a=-3 and etape=banane are refused, and
  // pause=4 beside them has no effect either, as the pause must still be 1 second.
  const Case cases[] = {
      {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 20), "n'est pas un fichier de réglages d'Orbelo"},
      {"another program's settings", "[General]\ntheme=dark\nrecent=a.txt\n", "n'est pas un fichier de réglages d'Orbelo"},
      {"a later format", "[Orbelo]\nformat=7\n[dome]\nN=4\n", "n'est pas un fichier de réglages d'Orbelo"},
      {"values out of range", "[Orbelo]\nformat=1\n[dome]\nN=9\na=-3\n[options]\npause=4\netape=banane\n", "laissés de côté"},
      {"an empty file", "", "n'est pas un fichier de réglages d'Orbelo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.bytes);
    Session s(file);
    ASSERT_TRUE(s.started);
    ExpectFirstRunState(s);
    const std::string err = s.err.str();
    // Counting line ends proves a single line even when several values are bad, as in the
    // out-of-range case with its N, a and etape.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("Orbelo : ", 0), 0u) << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_TRUE(s.messages.empty());
    // The first change puts a whole file of Orbelo's in its place, which the next start reads.
    s.Item("mnuE2")->trigger();
    // Writes at once, so the test need not turn the event loop and wait as Eventually does.
    s.keeper->WriteNow();
    std::ostringstream again;
    // Read with a stream of its own, because the session's stream already holds the line about the
    // damaged file.
    const std::optional<KeptValues> read = ReadKeptValues(file, again);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->step, 2);
    EXPECT_EQ(again.str(), "");
    // The keeper ends before the file is removed, so nothing it writes can bring the file back.
    // After the last case a folder is made at this very path, which would fail if a file stood
    // there.
    s.keeper.reset();
    QFile::remove(file);
  }
  // A folder where the file should be: told, and the program starts.
  fs::create_directories(file.toStdString());
  Session s(file);
  ExpectFirstRunState(s);
  EXPECT_NE(s.err.str().find("ne peut pas être lu"), std::string::npos) << s.err.str();
}

TEST_F(KeptSettings, ResetStartsFromTheFirstRunAndForgetsTheFile) {
  {
    Session s(file);
    s.Item("mnuE7")->trigger();
    s.form.SetText("txtN", "3");
  }
  // The session neither called WriteNow nor turned the event loop, so this also shows that changes
  // are on disk once a session has ended.
  ASSERT_NE(FileText().find("etape=7"), std::string::npos);
  {
    Session s(file, /*reset=*/true);
    ExpectFirstRunState(s);
    // Asked while the session is still alive: the file goes at the start, not at the end.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(s.err.str(), "");
  }
  // A third start without the flag shows that the old step 7 and N=3 have not survived the reset
  // session's end.
  Session s(file);
  ExpectFirstRunState(s);

  // On the command line: --reset opens the window, with the reset asked.
  WindowOptions options;
  std::ostringstream out, err;
  EXPECT_EQ(RunCommandLine({"Orbelo", "--reset"}, out, err, &options), std::nullopt);
  EXPECT_TRUE(options.reset);
  // A fresh object, so the true left by the first call cannot hide a missing or wrong default.
  WindowOptions plain;
  EXPECT_EQ(RunCommandLine({"Orbelo"}, out, err, &plain), std::nullopt);
  EXPECT_FALSE(plain.reset);
}

}  // namespace
