// SPDX-License-Identifier: GPL-3.0-or-later
// The real window of a program installed in a folder that its user cannot write: the
// drawing's files go to "Orbelo" in the user's documents, with a viewer page of their own.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <sys/fsuid.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "core/dome_state.h"
#include "core/files.h"
#include "platform/form1.h"
#include "platform/qt_canvas.h"
#include "platform/status_line.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::u8string n = e.path().filename().u8string();
    names.emplace_back(n.begin(), n.end());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The main window as it runs from the installed folder.
class InstalledForm1 : public Form1 {
 public:
  explicit InstalledForm1(std::string folder) : folder_(std::move(folder)) {}
  std::string ProgramFolder() const override { return folder_; }

 private:
  std::string folder_;
};

// An unprivileged user, for file access only: the permission bits of a folder bind the
// superuser only once its file-system identity is another user's (the kernel then drops
// its right to override them). Given back at the end.
class ActingAsUser {
 public:
  ActingAsUser() {
    if (::geteuid() != 0) return;
    changed_ = true;
    ::setfsgid(kNobody);
    ::setfsuid(kNobody);
  }
  ~ActingAsUser() {
    if (!changed_) return;
    ::setfsuid(0);
    ::setfsgid(0);
  }
  static constexpr uid_t kNobody = 65534;

 private:
  bool changed_ = false;
};

class InstalledProgramWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("orbelo-installed-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "lib/orbelo");
    fs::create_directories(root / "home");
    for (const char* shipped : {"Orbelo.htm", "orbelo_viewer.js"})
      fs::copy_file(fs::path(ORBELO_APP_DIR) / shipped, root / "lib/orbelo" / shipped);
    // Read-only as installed: readable and searchable by everyone, written by no one.
    fs::permissions(root / "lib/orbelo", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(root / "home", fs::perms::all);
    oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
  }
  void TearDown() override {
    ::setenv("HOME", oldHome.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    fs::permissions(root / "lib/orbelo", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root);
  }
  fs::path root;
  std::string oldHome;
};

TEST_F(InstalledProgramWindow, TheFilesGoToTheDocumentsFolderAndThePageThereShowsThem) {
  ActingAsUser user;
  const std::string installed = (root / "lib/orbelo").string() + "/";
  if (FolderTakesFiles(installed)) GTEST_SKIP() << "a folder without write permission takes files here (the "
                                                   "superuser whose file-system identity cannot be changed)";
  const fs::path documents = root / "home/Documents/Orbelo";

  InstalledForm1 form(installed);
  std::vector<std::string> messages;
  form.SetMessageHook([&](const std::string& text) { messages.push_back(text); });
  DomeState st;
  Form1Rules rules(st, form, form.Pct1());
  ASSERT_TRUE(StartUp(st, form, form.Pct1()));
  form.show();
  EXPECT_EQ(st.AppDir, installed);
  EXPECT_EQ(OutputDir(st), documents.string() + "/");

  for (const char* item : {"mnuBmp", "mnuG3DCouleur"}) form.findChild<QAction*>(QString::fromUtf8(item))->trigger();
  QPushButton* go = form.findChild<QPushButton*>(QStringLiteral("cmdGo"));
  QTest::mouseClick(go, Qt::LeftButton, {}, go->rect().center());

  ASSERT_TRUE(fs::is_directory(documents));
  EXPECT_EQ(NamesIn(documents), (std::vector<std::string>{"Dôme_5-3-1.bmp", "Dôme_5-3-1.g3d", "Dôme_5-3-1.g3d.js",
                                                          "Orbelo.htm", "Orbelo_bak.htm", "orbelo_viewer.js"}));
  EXPECT_EQ(NamesIn(root / "lib/orbelo"), (std::vector<std::string>{"Orbelo.htm", "orbelo_viewer.js"}));
  EXPECT_EQ(ReadAll(documents / "orbelo_viewer.js"), ReadAll(fs::path(ORBELO_APP_DIR) / "orbelo_viewer.js"));
  // The picture is a BMP file of the canvas.
  EXPECT_EQ(ReadAll(documents / u8"Dôme_5-3-1.bmp").substr(0, 2), "BM");
  // The page beside them loads the viewer script of its folder and names the scene file
  // just written, in that folder; the companion script hands it the scene.
  const std::string page = ReadAll(documents / "Orbelo.htm");
  EXPECT_NE(page.find("<script src=\"orbelo_viewer.js\"></script>"), std::string::npos);
  EXPECT_NE(page.find("<PARAM NAME=\"codeBase\" VALUE=\"" + documents.string() + "/\">"), std::string::npos);
  EXPECT_NE(page.find("<PARAM NAME=\"INPUT_FILE\" VALUE=\"Dôme_5-3-1.g3d\">"), std::string::npos);
  EXPECT_NE(ReadAll(documents / u8"Dôme_5-3-1.g3d.js").find("OrbeloSceneFile(\"D\\u00f4me_5-3-1.g3d\", \"Graphics3D["),
            std::string::npos);
  // The one message, the hint, sends the user there.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("situé dans votre répertoire \"" + documents.string() + "/\" !"), std::string::npos)
      << messages[0];
}

// The line at the bottom names the documents folder, where the files went, and a click
// opens that folder.
TEST_F(InstalledProgramWindow, TheStatusLineNamesTheDocumentsFolder) {
  ActingAsUser user;
  const std::string installed = (root / "lib/orbelo").string() + "/";
  if (FolderTakesFiles(installed)) GTEST_SKIP() << "a folder without write permission takes files here";
  const fs::path documents = root / "home/Documents/Orbelo";
  InstalledForm1 form(installed);
  form.SetMessageHook([](const std::string&) {});
  std::vector<QUrl> opened;
  form.FilesLine().SetOpener([&](const QUrl& url) { opened.push_back(url); });
  DomeState st;
  Form1Rules rules(st, form, form.Pct1());
  ASSERT_TRUE(StartUp(st, form, form.Pct1()));
  form.show();
  EXPECT_TRUE(form.FilesLine().FullText().contains(QString::fromStdString(documents.string()))) << form.FilesLine().FullText().toStdString();
  form.findChild<QAction*>(QStringLiteral("mnuBmp"))->trigger();
  QPushButton* go = form.findChild<QPushButton*>(QStringLiteral("cmdGo"));
  QTest::mouseClick(go, Qt::LeftButton, {}, go->rect().center());
  ASSERT_TRUE(fs::exists(documents / u8"Dôme_5-3-1.bmp"));
  EXPECT_EQ(fs::path(form.FilesLine().Folder().toStdString()), documents / "");
  // The picture and the viewer page with its script, copied there on first use.
  EXPECT_EQ(form.FilesLine().Count(), static_cast<int>(NamesIn(documents).size()));
  QTest::mouseClick(&form.FilesLine(), Qt::LeftButton);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(fs::path(opened[0].toLocalFile().toStdString()), documents);
}

}  // namespace
