// SPDX-License-Identifier: GPL-3.0-or-later
// Where the files of a drawing go, and what the user is told when one cannot be written:
// the program started on the fake window, driven by its clicks and scroll-bar moves.

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "output_folder.h"

namespace {

int NotWrittenCount(const std::vector<std::string>& messages) {
  return static_cast<int>(std::count_if(messages.begin(), messages.end(), [](const std::string& m) {
    return m.find("n'a pas pu être") != std::string::npos;
  }));
}

class StartedInFolder : public OutputFolder {
 protected:
  void SetUp() override {
    OutputFolder::SetUp();
    ASSERT_TRUE(StartUp(st, win, canvas));
    win.Messages.clear();
  }
  void Draw() {
    win.Type("txtN", "3");
    win.Type("txta", "1");
    win.Type("txtb", "0");
    win.Click("cmdGo");
  }
  // A folder in the way of a file's name: the write fails whoever runs the test.
  void Block(const std::string& name) { std::filesystem::create_directory(U8(dir + name)); }

  SavingCanvas canvas;
  Form1Rules rules{st, win, canvas};
};

// Each case: the options, the file kept from being written, and the piece of the message.
TEST_F(StartedInFolder, AFileNotWrittenIsToldOncePerDrawCommandNotAtEveryRedraw) {
  struct Case {
    const char* name;
    std::vector<std::string> clicks;
    bool frames;
    const char* blocked;
    const char* told;
  };
  const Case cases[] = {
      {"picture", {"mnuBmp"}, false, "Dôme_3-1-0.bmp", "Le fichier \"Dôme_3-1-0.bmp\" n'a pas pu être écrit"},
      {"scene file", {"mnuG3DCouleur"}, false, "Dôme_3-1-0.g3d", "Le fichier \"Dôme_3-1-0.g3d\" n'a pas pu être écrit"},
      {"companion script", {"mnuG3DCouleur"}, false, "Dôme_3-1-0.g3d.js",
       "Le fichier \"Dôme_3-1-0.g3d.js\" n'a pas pu être écrit"},
      {"viewer page", {"mnuG3DCouleur"}, false, "Orbelo.htm", "Le fichier \"Orbelo.htm\" du répertoire"},
      {"animation frames", {}, true, "GéoWik001.bmp", "Le fichier \"GéoWik001.bmp\" n'a pas pu être écrit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : Names()) std::filesystem::remove_all(U8(dir + name));
    Block(c.blocked);
    for (const std::string& item : c.clicks) win.Click(item);
    if (c.frames) win.Press("cmdGo", MouseButton::Right);
    win.Messages.clear();

    Draw();
    ASSERT_EQ(NotWrittenCount(win.Messages), 1) << (win.Messages.empty() ? "" : win.Messages[0]);
    const auto told = std::find_if(win.Messages.begin(), win.Messages.end(), [&](const std::string& m) {
      return m.find("n'a pas pu être") != std::string::npos;
    });
    EXPECT_EQ(told->rfind(c.told, 0), 0u) << *told;
    EXPECT_NE(told->find("\"" + dir + "\""), std::string::npos) << *told;

    // The same drawing turned by the scroll bars: nothing more is said.
    for (int value : {60, 65, 64}) win.SetValue("csh", value);
    win.SetValue("csv", -30);
    EXPECT_EQ(NotWrittenCount(win.Messages), 1);

    // A new Draw command tells it again, once.
    Draw();
    win.SetValue("csh", 70);
    EXPECT_EQ(NotWrittenCount(win.Messages), 2);

    for (const std::string& item : c.clicks) win.Click(item);  // the option off again
    if (c.frames) win.Press("cmdGo", MouseButton::Right);
  }
}

TEST_F(StartedInFolder, TwoFilesNotWrittenAreBothTold) {
  Block("Dôme_3-1-0.bmp");
  Block("Dôme_3-1-0.g3d");
  win.Click("mnuBmp");
  win.Click("mnuG3DOmbre");
  Draw();
  win.SetValue("csh", 60);
  EXPECT_EQ(NotWrittenCount(win.Messages), 2);
}

// The program's folder cannot be written: a regular file stands where its parent folder
// would be, so that no one, the superuser included, can create a file in it.
class InstalledProgram : public OutputFolder {
 protected:
  void SetUp() override {
    OutputFolder::SetUp();
    Write("usr", "a file, not a folder");
    win.Folder = dir + "usr/lib/orbelo/";
    win.UserFolder = dir + "home/Documents/Orbelo/";
    ASSERT_TRUE(StartUp(st, win, canvas));
    win.Messages.clear();
  }
  SavingCanvas canvas;
  Form1Rules rules{st, win, canvas};
};

TEST_F(InstalledProgram, TheFilesGoToTheUsersFolderMadeOnFirstUse) {
  const std::string mine = dir + "home/Documents/Orbelo/";
  EXPECT_EQ(st.AppDir, dir + "usr/lib/orbelo/");  // the help files are still read there
  EXPECT_FALSE(std::filesystem::exists(U8(mine))) << "nothing is made before it is needed";

  win.Click("mnuBmp");
  win.Click("mnuG3DCouleur");
  win.Type("txta", "2");
  win.Type("txtb", "1");
  win.Click("cmdGo");

  std::vector<std::string> made;
  for (const auto& e : std::filesystem::directory_iterator(U8(mine))) {
    const std::u8string n = e.path().filename().u8string();
    made.emplace_back(n.begin(), n.end());
  }
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"Dôme_5-2-1.bmp", "Dôme_5-2-1.g3d", "Dôme_5-2-1.g3d.js", "Orbelo.htm",
                                            "Orbelo_bak.htm"}));
  // The page there names that folder and the new scene file.
  std::ifstream page(U8(mine + "Orbelo.htm"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<PARAM NAME=\"codeBase\" VALUE=\"" + mine + "\">\r\n"), std::string::npos);
  EXPECT_NE(text.find("<PARAM NAME=\"INPUT_FILE\" VALUE=\"Dôme_5-2-1.g3d\">\r\n"), std::string::npos);
  // The one message, the hint, names the user's folder.
  ASSERT_EQ(win.Messages.size(), 1u);
  EXPECT_NE(win.Messages[0].find("situé dans votre répertoire \"" + mine + "\" !"), std::string::npos) << win.Messages[0];
}

TEST_F(InstalledProgram, AUserFolderThatCannotBeMadeIsNamedInTheMessage) {
  Write("home", "a file again");
  win.Click("mnuBmp");
  win.Click("cmdGo");
  ASSERT_EQ(win.Messages.size(), 1u);
  EXPECT_EQ(win.Messages[0], "Le fichier \"Dôme_5-3-1.bmp\" n'a pas pu être écrit dans le répertoire \"" + dir +
                                 "home/Documents/Orbelo/\" (répertoire protégé en écriture ou disque plein ?). "
                                 "Le dessin continue sans lui.\rDésolé !");
}

TEST_F(StartedInFolder, AProgramFolderThatCanBeWrittenStaysThePlace) {
  EXPECT_EQ(st.UserFilesDir, "");
  win.UserFolder = dir + "elsewhere/";
  ASSERT_TRUE(StartUp(st, win, canvas));
  EXPECT_EQ(st.UserFilesDir, "");
  win.Click("mnuBmp");
  Draw();
  EXPECT_TRUE(Exists("Dôme_3-1-0.bmp"));
  EXPECT_FALSE(Exists("elsewhere"));
  EXPECT_EQ(Names(), std::vector<std::string>{"Dôme_3-1-0.bmp"}) << "the probe of the folder leaves nothing";
}

}  // namespace

// The user's folder as a program of another version left it: its viewer script is replaced
// by this program's, with the page; the script of this program leaves the page alone.
TEST_F(StartedInFolder, AViewerScriptOfAnotherVersionIsReplacedWithItsPage) {
  struct Case {
    const char* name;
    const char* scriptThere;
    bool pageReplaced;
  };
  const Case cases[] = {{"older script", "// an older viewer\n", true}, {"this program's script", "// this viewer\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("orbelo_viewer.js", "// this viewer\n");
    Write("Orbelo.htm", "<p>the page of this program</p>\r\n");
    const std::string mine = dir + std::string(c.name) + "/";
    std::filesystem::create_directories(U8(mine));
    std::ofstream(U8(mine + "orbelo_viewer.js"), std::ios::binary) << c.scriptThere;
    std::ofstream(U8(mine + "Orbelo.htm"), std::ios::binary) << "<p>the page left there</p>\r\n";
    st.UserFilesDir = mine;  // as when the program's folder cannot be written
    st.UserFilesReady = false;
    win.Click("mnuBmp");
    Draw();
    win.Click("mnuBmp");
    auto read = [&](const std::string& name) {
      std::ifstream in(U8(mine + name), std::ios::binary);
      return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read("orbelo_viewer.js"), "// this viewer\n");
    EXPECT_EQ(read("Orbelo.htm"), c.pageReplaced ? "<p>the page of this program</p>\r\n" : "<p>the page left there</p>\r\n");
    EXPECT_TRUE(std::filesystem::exists(U8(mine + "Dôme_3-1-0.bmp")));
  }
}
