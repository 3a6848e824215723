// SPDX-License-Identifier: GPL-3.0-or-later
// The line at the bottom of the main window: the folder the last files went to and how
// many, a click that opens it; in the mode «Etapes 1 à 7», the tips of the items whose
// files that mode does not write.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "core/dome_state.h"
#include "platform/form1.h"
#include "platform/qt_canvas.h"
#include "platform/status_line.h"

namespace fs = std::filesystem;

namespace {

class FilesLine : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("orbelo-status-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    form.SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    form.FilesLine().SetOpener([this](const QUrl& url) { opened.push_back(url); });
    ASSERT_TRUE(StartUp(st, form, form.Pct1()));
    st.AppDir = folder.string() + "/";
    form.show();
  }
  void TearDown() override { fs::remove_all(folder); }

  void Menu(const char* item) { form.findChild<QAction*>(QString::fromUtf8(item))->trigger(); }
  void Draw() {
    QPushButton* go = form.findChild<QPushButton*>(QStringLiteral("cmdGo"));
    QTest::mouseClick(go, Qt::LeftButton, {}, go->rect().center());
  }
  StatusLine& Line() { return form.FilesLine(); }
  // Lets the event loop turn until the condition holds; a guard against a hang, not a measure.
  static bool Eventually(const std::function<bool()>& condition) {
    QDeadlineTimer guard(120000);
    while (!condition() && !guard.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return condition();
  }

  fs::path folder;
  Form1 form;
  std::vector<std::string> messages;
  std::vector<QUrl> opened;
  DomeState st;
  Form1Rules rules{st, form, form.Pct1()};
};

TEST_F(FilesLine, NamesTheProgramsFolderAndTheFilesOfTheLastRun) {
  EXPECT_FALSE(Line().FullText().isEmpty()) << "at start it says where the files will go";
  Menu("mnuBmp");
  Draw();
  EXPECT_EQ(Line().Folder().toStdString(), folder.string() + "/");
  EXPECT_EQ(Line().Count(), 1);
  EXPECT_TRUE(Line().FullText().startsWith(QStringLiteral("1 fichier écrit dans le dossier « "))) << Line().FullText().toStdString();
  EXPECT_TRUE(Line().FullText().contains(QString::fromStdString(folder.string()))) << Line().FullText().toStdString();

  // The same picture again: one file, written anew.
  Draw();
  EXPECT_EQ(Line().Count(), 1);
  // A scene file beside it: the picture, the scene file, its script, the page and its backup.
  Menu("mnuG3DCouleur");
  Draw();
  EXPECT_EQ(Line().Count(), 5);
  EXPECT_TRUE(Line().FullText().startsWith(QStringLiteral("5 fichiers écrits"))) << Line().FullText().toStdString();
  // A run that writes nothing leaves the line of the last files.
  Menu("mnuBmp");
  Menu("mnuG3DCouleur");
  Draw();
  EXPECT_EQ(Line().Count(), 5);

  QTest::mouseClick(&Line(), Qt::LeftButton);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].isLocalFile());
  EXPECT_EQ(fs::path(opened[0].toLocalFile().toStdString()), folder);
}

// The animated GIF comes once the run has ended, from a thread of its own: the line counts
// it when it arrives, with the 36 frames.
TEST_F(FilesLine, CountsTheGifThatComesAfterTheRun) {
  QPushButton* go = form.findChild<QPushButton*>(QStringLiteral("cmdGo"));
  QTest::mouseClick(go, Qt::RightButton, {}, go->rect().center());
  ASSERT_EQ(st.GifMode, 1);
  form.findChild<QLineEdit*>(QStringLiteral("txta"))->setText(QStringLiteral("1"));
  form.findChild<QLineEdit*>(QStringLiteral("txtb"))->setText(QStringLiteral("0"));
  Draw();
  EXPECT_TRUE(Eventually([&] { return fs::exists(folder / u8"Dôme_5-1-0.gif"); }));
  EXPECT_TRUE(Eventually([&] { return Line().Count() == 37; })) << Line().Count() << " " << Line().FullText().toStdString();
}

// The next run's GIF is counted too, in the folder that run wrote to.
TEST_F(FilesLine, CountsTheGifOfEachRunInItsOwnFolder) {
  QPushButton* go = form.findChild<QPushButton*>(QStringLiteral("cmdGo"));
  QTest::mouseClick(go, Qt::RightButton, {}, go->rect().center());
  ASSERT_EQ(st.GifMode, 1);
  form.findChild<QLineEdit*>(QStringLiteral("txta"))->setText(QStringLiteral("1"));
  form.findChild<QLineEdit*>(QStringLiteral("txtb"))->setText(QStringLiteral("0"));
  Draw();
  ASSERT_TRUE(Eventually([&] { return Line().Count() == 37; })) << Line().Count();
  const fs::path other = folder / "autre";
  fs::create_directories(other);
  for (const fs::path& to : {other, folder}) {
    SCOPED_TRACE(to.string());
    st.AppDir = to.string() + "/";
    fs::remove(to / u8"Dôme_5-1-0.gif");
    Draw();
    EXPECT_TRUE(Eventually([&] { return fs::exists(to / u8"Dôme_5-1-0.gif"); }));
    EXPECT_TRUE(Eventually([&] { return Line().Count() == 37; })) << Line().Count() << " " << Line().FullText().toStdString();
    EXPECT_EQ(Line().Folder().toStdString(), to.string() + "/");
  }
}

TEST_F(FilesLine, TheModeOfAllStepsTellsWhichFilesItLeavesOut) {
  QAction* bmp = form.findChild<QAction*>(QStringLiteral("mnuBmp"));
  QAction* shade = form.findChild<QAction*>(QStringLiteral("mnuG3DOmbre"));
  EXPECT_TRUE(bmp->toolTip().isEmpty() || !bmp->toolTip().contains(QStringLiteral("Etapes 1 à 7")));
  Menu("mnuE1a7");
  EXPECT_TRUE(bmp->toolTip().contains(QStringLiteral("seule l'image de l'étape 7"))) << bmp->toolTip().toStdString();
  EXPECT_TRUE(shade->toolTip().contains(QStringLiteral("n'écrit pas de fichier g3d"))) << shade->toolTip().toStdString();
  EXPECT_TRUE(shade->isEnabled()) << "the option stays for the runs of one step";
  Menu("mnuE6");
  EXPECT_FALSE(shade->toolTip().contains(QStringLiteral("g3d")));
  EXPECT_FALSE(bmp->toolTip().contains(QStringLiteral("étape 7")));
}

}  // namespace
