// SPDX-License-Identifier: GPL-3.0-or-later
// "Quitter !" clicked on the real window while a run pauses or writes its frames: the Draw
// command returns at once and no file appears after the click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "core/dome_state.h"
#include "platform/form1.h"
#include "platform/qt_canvas.h"

namespace fs = std::filesystem;

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

class QuitOnTheWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("orbelo-quit-window-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    form.SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    ASSERT_TRUE(StartUp(st, form, form.Pct1()));
    st.AppDir = folder.string() + "/";
    form.show();
  }
  void TearDown() override { fs::remove_all(folder); }

  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }
  QPushButton* Button(const char* name) { return form.findChild<QPushButton*>(QString::fromUtf8(name)); }
  void Menu(const char* item) { form.findChild<QAction*>(QString::fromUtf8(item))->trigger(); }

  // The user's click on "Quitter !", with the files as they stand at that moment.
  void ClickQuit() {
    clickedAt = Now();
    filesAtClick = Files();
    QPushButton* end = Button("cmdEnd");
    QTest::mouseClick(end, Qt::LeftButton, {}, end->rect().center());
  }

  fs::path folder;
  Form1 form;
  std::vector<std::string> messages;
  DomeState st;
  Form1Rules rules{st, form, form.Pct1()};
  double clickedAt = 0;
  std::set<std::string> filesAtClick;
};

TEST_F(QuitOnTheWindow, QuitterInAPauseOfEightSecondsEndsTheDrawCommand) {
  Menu("mnuE1a7");
  Menu("mnuP8");
  Menu("mnuBmp");
  QLineEdit* a = form.findChild<QLineEdit*>(QStringLiteral("txta"));
  // Within the first pause, after step 1: a key typed into a is not taken (the window does
  // not respond in a pause), then the click on "Quitter !" is.
  QTimer::singleShot(300, &form, [&] {
    QTest::keyClick(a, Qt::Key_9);
    ClickQuit();
  });
  Button("cmdGo")->click();
  const double returnedAt = Now();

  ASSERT_GT(clickedAt, 0) << "the click came during the run";
  EXPECT_TRUE(form.Quitting());
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Files(), filesAtClick);
  EXPECT_EQ(Files(), std::set<std::string>{}) << "the run wrote nothing before the click either";
  EXPECT_EQ(a->text().toStdString(), "3");
  EXPECT_TRUE(messages.empty());
  // Without the quit the run would go on for six pauses of 8 s. A bound of half of one
  // pause tells the two apart with a wide margin on a loaded machine; the quit is served
  // within a slice of the pause (0.05 s).
  EXPECT_LT(returnedAt - clickedAt, 4.0);
}

TEST_F(QuitOnTheWindow, QuitterDuringTheFramesWritesNoFurtherFrame) {
  struct Case {
    const char* step;
    const char* firstFrame;
  };
  for (const Case& c : {Case{"mnuE6", "GéoWik001.bmp"}, Case{"mnuE7", "GéoDualWik001.bmp"}}) {
    SCOPED_TRACE(c.step);
    Form1 window;
    window.SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    DomeState state;
    Form1Rules windowRules{state, window, window.Pct1()};
    ASSERT_TRUE(StartUp(state, window, window.Pct1()));
    for (const std::string& name : Files()) fs::remove(folder / name);
    state.AppDir = folder.string() + "/";
    window.show();
    window.findChild<QAction*>(QString::fromUtf8(c.step))->trigger();
    QPushButton* go = window.findChild<QPushButton*>(QStringLiteral("cmdGo"));
    QTest::mouseClick(go, Qt::RightButton, {}, go->rect().center());
    ASSERT_EQ(state.GifMode, 1);
    window.findChild<QLineEdit*>(QStringLiteral("txta"))->setText(QStringLiteral("12"));
    window.findChild<QLineEdit*>(QStringLiteral("txtb"))->setText(QStringLiteral("5"));

    // As soon as the first frame is on disc, "Quitter !" is clicked.
    QTimer poll;
    std::set<std::string> atClick;
    bool clicked = false;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
      if (clicked || !fs::exists(folder / fs::path(std::u8string(c.firstFrame, c.firstFrame + std::strlen(c.firstFrame))))) return;
      clicked = true;
      atClick = Files();
      QPushButton* end = window.findChild<QPushButton*>(QStringLiteral("cmdEnd"));
      QTest::mouseClick(end, Qt::LeftButton, {}, end->rect().center());
    });
    poll.start(0);
    go->click();
    poll.stop();

    ASSERT_TRUE(clicked);
    EXPECT_TRUE(window.Quitting());
    EXPECT_EQ(Files(), atClick);
    EXPECT_LT(Files().size(), 36u);
  }
}

// The scene file is complete before the frames begin; a quit among the frames must not go
// on to rewrite the viewer page (or its backup) for it.
TEST_F(QuitOnTheWindow, QuitterDuringTheFramesLeavesTheViewerPageAlone) {
  Menu("mnuG3DCouleur");
  QPushButton* go = Button("cmdGo");
  QTest::mouseClick(go, Qt::RightButton, {}, go->rect().center());
  ASSERT_EQ(st.GifMode, 1);
  QTimer poll;
  bool clicked = false;
  QObject::connect(&poll, &QTimer::timeout, &form, [&] {
    if (clicked || !fs::exists(folder / fs::path(u8"GéoWik001.bmp"))) return;
    clicked = true;
    ClickQuit();
  });
  poll.start(0);
  go->click();
  poll.stop();

  ASSERT_TRUE(clicked);
  EXPECT_TRUE(filesAtClick.count("Dôme_5-3-1.g3d")) << "the scene file was in place before the frames";
  EXPECT_EQ(Files(), filesAtClick);
  EXPECT_FALSE(fs::exists(folder / "Orbelo.htm"));
  EXPECT_FALSE(fs::exists(folder / "Orbelo_bak.htm"));
}

}  // namespace
