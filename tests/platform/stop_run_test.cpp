// SPDX-License-Identifier: GPL-3.0-or-later
// «Arrêter» and Escape on the real window: the run ends at its next event point, the window
// stays and draws again, and no file of the stopped run is left half written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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

fs::path U8(const char* name) { return fs::path(std::u8string(name, name + std::strlen(name))); }

// A BMP file is whole when it is as long as its header says (bytes 2 to 5, little-endian).
bool WholeBmp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[6] = {};
  if (!in.read(reinterpret_cast<char*>(header), 6) || header[0] != 'B' || header[1] != 'M') return false;
  const std::uint32_t declared = header[2] | header[3] << 8 | header[4] << 16 | std::uint32_t(header[5]) << 24;
  return fs::file_size(path) == declared;
}

enum class StopBy { Escape, Button };

class StopOnTheWindow : public ::testing::TestWithParam<StopBy> {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("orbelo-stop-" + std::to_string(::getpid()) + "-" +
                                          std::to_string(reinterpret_cast<std::uintptr_t>(this)));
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
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::u8string n = entry.path().filename().u8string();
      names.emplace(n.begin(), n.end());
    }
    return names;
  }
  QPushButton* Button(const char* name) { return form.findChild<QPushButton*>(QString::fromUtf8(name)); }
  void Menu(const char* item) { form.findChild<QAction*>(QString::fromUtf8(item))->trigger(); }

  void Stop() {
    stopShown = Button("cmdStop")->isVisible();
    if (GetParam() == StopBy::Escape) {
      QTest::keyClick(form.findChild<QLineEdit*>(QStringLiteral("txta")), Qt::Key_Escape);
    } else {
      QPushButton* stop = Button("cmdStop");
      QTest::mouseClick(stop, Qt::LeftButton, {}, stop->rect().center());
    }
  }

  // Clicks «Dessiner !» and, from the event loop the run lets turn, stops the run as soon
  // as when() holds. True when the stop came during the run.
  bool DrawAndStopWhen(const std::function<bool()>& when) {
    QTimer poll;
    bool stopped = false;
    QObject::connect(&poll, &QTimer::timeout, &form, [&] {
      if (stopped || !when()) return;
      stopped = true;
      filesAtStop = Files();
      Stop();
    });
    poll.start(0);
    Button("cmdGo")->click();
    poll.stop();
    return stopped;
  }

  fs::path folder;
  Form1 form;
  std::vector<std::string> messages;
  DomeState st;
  Form1Rules rules{st, form, form.Pct1()};
  std::set<std::string> filesAtStop;
  bool stopShown = false;
};

TEST_P(StopOnTheWindow, StopInAPauseEndsTheRunAndTheWindowDrawsAgain) {
  Menu("mnuE1a7");
  Menu("mnuP8");
  Menu("mnuBmp");
  QLineEdit* a = form.findChild<QLineEdit*>(QStringLiteral("txta"));
  EXPECT_FALSE(Button("cmdStop")->isVisible()) << "no run, no stop button";
  // The pause after step 1: its caption stands; a key typed there is not taken.
  const bool stopped = DrawAndStopWhen([&] {
    if (form.windowTitle().endsWith(QStringLiteral("n° 1"))) {
      QTest::keyClick(a, Qt::Key_9);
      return true;
    }
    return false;
  });
  ASSERT_TRUE(stopped);
  EXPECT_TRUE(stopShown) << "the stop button stands during the run";
  EXPECT_FALSE(form.Quitting());
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(Button("cmdStop")->isVisible());
  EXPECT_EQ(a->text().toStdString(), "3");
  EXPECT_EQ(Files(), std::set<std::string>{}) << "the step-7 picture of the stopped run is not written";
  EXPECT_TRUE(messages.empty());

  // The window is usable at once: step 6 drawn and its picture written.
  Menu("mnuE6");
  Button("cmdGo")->click();
  EXPECT_EQ(Files(), std::set<std::string>{"Dôme_5-3-1.bmp"});
  EXPECT_TRUE(WholeBmp(folder / U8("Dôme_5-3-1.bmp")));
  EXPECT_FALSE(form.RunStopped());
}

TEST_P(StopOnTheWindow, StopAmongTheFramesLeavesOnlyWholeFrames) {
  QPushButton* go = Button("cmdGo");
  QTest::mouseClick(go, Qt::RightButton, {}, go->rect().center());
  ASSERT_EQ(st.GifMode, 1);
  form.findChild<QLineEdit*>(QStringLiteral("txta"))->setText(QStringLiteral("12"));
  form.findChild<QLineEdit*>(QStringLiteral("txtb"))->setText(QStringLiteral("5"));
  const bool stopped = DrawAndStopWhen([&] { return fs::exists(folder / U8("GéoWik001.bmp")); });
  ASSERT_TRUE(stopped);
  EXPECT_TRUE(stopShown);
  EXPECT_FALSE(form.Quitting());
  EXPECT_FALSE(Button("cmdStop")->isVisible());
  const std::set<std::string> files = Files();
  EXPECT_LT(files.size(), 36u);
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    EXPECT_EQ(name.rfind("GéoWik", 0), 0u) << "frames only: no GIF of a stopped sequence";
    EXPECT_TRUE(WholeBmp(folder / U8(name.c_str())));
  }
  for (const std::string& name : filesAtStop) EXPECT_TRUE(files.count(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(ByKeyAndButton, StopOnTheWindow, ::testing::Values(StopBy::Escape, StopBy::Button),
                         [](const auto& info) { return info.param == StopBy::Escape ? "Escape" : "Button"; });

}  // namespace
