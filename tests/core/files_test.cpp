// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/trim_blanks.h"
#include "support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed afterwards; names in it are UTF-8.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    dir = (fs::temp_directory_path() / ("orbelo-files-" + std::to_string(seed()) + "-" + std::to_string(seed())))
              .string() + "/";
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream out(PathOf(dir + name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  bool Exists(const std::string& name) const { return fs::exists(fs::symlink_status(PathOf(dir + name))); }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(PathOf(dir))) {
      const std::u8string name = e.path().filename().u8string();
      names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir;
};

TEST_F(FilesTest, AWholeFileIsReadByteForByte) {
  const std::string bytes = std::string("{\\rtf1 é\r\n", 11) + std::string(1, '\0') + "\xff fin";
  Put("Orbelo.bin", bytes);
  Put("Vide.bin", "");
  std::string read = "reste";
  ASSERT_TRUE(ReadWholeFile(dir + "Orbelo.bin", read));
  EXPECT_EQ(read, bytes);
  ASSERT_TRUE(ReadWholeFile(dir + "Vide.bin", read));
  EXPECT_EQ(read, "");
}

TEST_F(FilesTest, WhatIsNotAReadableFileIsAFalseAnswerNeverAnException) {
  fs::create_directory(PathOf(dir + "Orbelo.bin"));  // a folder under the file's name
  const std::string cases[] = {dir + "Orbelo.bin", dir + "absent.bin", dir + "absent/Orbelo.bin", "", dir};
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    std::string read = "reste";
    bool answer = true;
    EXPECT_NO_THROW(answer = ReadWholeFile(path, read));
    EXPECT_FALSE(answer);
    EXPECT_EQ(read, "");
  }
}

TEST_F(FilesTest, AReplacingWriteLeavesTheNewFileAndNoTemporary) {
  Put("Dôme_5_3_1.g3d", "ancien contenu, plus long que le nouveau");
  ASSERT_TRUE(WriteFileReplacing(dir + "Dôme_5_3_1.g3d", "nouveau"));
  std::string read;
  ASSERT_TRUE(ReadWholeFile(dir + "Dôme_5_3_1.g3d", read));
  EXPECT_EQ(read, "nouveau");
  EXPECT_EQ(Names(), std::vector<std::string>{"Dôme_5_3_1.g3d"});
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  Put("Orbelo.bin", "ancien");
  {
    FileSizeLimit full(0);  // a full disc, whoever runs the test
    bool answer = true;
    EXPECT_NO_THROW(answer = WriteFileReplacing(dir + "Orbelo.bin", "nouveau"));
    EXPECT_FALSE(answer);
  }
  std::string read;
  ASSERT_TRUE(ReadWholeFile(dir + "Orbelo.bin", read));
  EXPECT_EQ(read, "ancien");
  EXPECT_EQ(Names(), std::vector<std::string>{"Orbelo.bin"});

  EXPECT_FALSE(WriteFileReplacing(dir + "absent/Orbelo.bin", "nouveau"));
  EXPECT_FALSE(Exists("absent"));
}

TEST_F(FilesTest, AFileWrittenPieceByPieceAppearsWholeOnlyWhenFinished) {
  Put("Dôme_5-3-1.g3d.js", "ancien");
  std::string expected;
  {
    ReplacingFile file(dir + "Dôme_5-3-1.g3d.js");
    for (int i = 0; i < 3000; ++i) {
      const std::string piece = "ligne " + std::to_string(i) + " \xc3\xb4\r\n";
      ASSERT_TRUE(file.Write(piece));
      expected += piece;
    }
    std::string read;
    ASSERT_TRUE(ReadWholeFile(dir + "Dôme_5-3-1.g3d.js", read));
    EXPECT_EQ(read, "ancien");  // the old file stays until the new one is whole
    ASSERT_TRUE(file.Finish());
  }
  std::string read;
  ASSERT_TRUE(ReadWholeFile(dir + "Dôme_5-3-1.g3d.js", read));
  EXPECT_EQ(read, expected);
  EXPECT_EQ(Names(), std::vector<std::string>{"Dôme_5-3-1.g3d.js"});
}

TEST_F(FilesTest, APieceByPieceWriteDroppedOrFailedLeavesTheOldFile) {
  Put("Orbelo.bin", "ancien");
  {
    ReplacingFile dropped(dir + "Orbelo.bin");
    EXPECT_TRUE(dropped.Write("nouveau, jamais fini"));
    EXPECT_EQ(Names().size(), 2u);  // the file and the temporary beside it
  }  // the writer goes without Finish
  std::string read;
  ASSERT_TRUE(ReadWholeFile(dir + "Orbelo.bin", read));
  EXPECT_EQ(read, "ancien");
  EXPECT_EQ(Names(), std::vector<std::string>{"Orbelo.bin"});

  // A folder whose name is taken by a regular file cannot hold the file, even for root.
  ReplacingFile failing(dir + "Orbelo.bin/Dôme.bmp");
  EXPECT_FALSE(failing.Write("BM"));
  EXPECT_FALSE(failing.Finish());
  ASSERT_TRUE(ReadWholeFile(dir + "Orbelo.bin", read));
  EXPECT_EQ(read, "ancien");
  EXPECT_EQ(Names(), std::vector<std::string>{"Orbelo.bin"});
}

// A file replaced keeps what the user gave it, as an editor's save does.
TEST_F(FilesTest, AReplacedFileKeepsItsModeAndALinkKeepsPointingAtIt) {
  Put("Dôme_5-3-1.g3d", "ancien");
  fs::permissions(PathOf(dir + "Dôme_5-3-1.g3d"), fs::perms(0640));
  fs::create_directory(PathOf(dir + "ailleurs"));
  Put("ailleurs/cible.obj", "ancien");
  fs::permissions(PathOf(dir + "ailleurs/cible.obj"), fs::perms(0600));
  fs::create_symlink("ailleurs/cible.obj", PathOf(dir + "lien.obj"));
  // A link to a link, and a link to a file not yet there.
  fs::create_symlink("lien.obj", PathOf(dir + "lien2.obj"));
  fs::create_symlink("ailleurs/nouveau.off", PathOf(dir + "pendant.off"));

  ASSERT_TRUE(WriteFileReplacing(dir + "Dôme_5-3-1.g3d", "nouveau"));
  ASSERT_TRUE(WriteFileReplacing(dir + "lien2.obj", "par le lien"));
  ReplacingFile pieces(dir + "pendant.off");
  ASSERT_TRUE(pieces.Write("OFF"));
  ASSERT_TRUE(pieces.Finish());

  EXPECT_EQ(fs::status(PathOf(dir + "Dôme_5-3-1.g3d")).permissions(), fs::perms(0640));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(PathOf(dir + "lien.obj"))));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(PathOf(dir + "lien2.obj"))));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(PathOf(dir + "pendant.off"))));
  std::string read;
  ASSERT_TRUE(ReadWholeFile(dir + "ailleurs/cible.obj", read));
  EXPECT_EQ(read, "par le lien");
  EXPECT_EQ(fs::status(PathOf(dir + "ailleurs/cible.obj")).permissions(), fs::perms(0600));
  ASSERT_TRUE(ReadWholeFile(dir + "ailleurs/nouveau.off", read));
  EXPECT_EQ(read, "OFF");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dôme_5-3-1.g3d", "ailleurs", "lien.obj", "lien2.obj", "pendant.off"}));
}

// A file written ahead under no name shows nothing in the folder until it is put in
// place; then it replaces the old file whole, keeps its mode, and goes through a link.
TEST_F(FilesTest, AnUnnamedFileShowsNothingUntilPlaced) {
  Put("GéoWik001.bmp", "ancien");
  fs::permissions(PathOf(dir + "GéoWik001.bmp"), fs::perms(0640));
  fs::create_directory(PathOf(dir + "ailleurs"));
  Put("ailleurs/cible.bmp", "ancien");
  fs::create_symlink("ailleurs/cible.bmp", PathOf(dir + "lien.bmp"));
  const std::vector<std::string> before = Names();
  {
    UnnamedFile frame(dir + "GéoWik001.bmp", "nouveau");
    UnnamedFile linked(dir + "lien.bmp", "par le lien");
    UnnamedFile fresh(dir + "GéoWik003.bmp", "premier");
    UnnamedFile dropped(dir + "GéoWik005.bmp", "jamais");
    if (!frame.Written()) GTEST_SKIP() << "no file without a name on this system";
    ASSERT_TRUE(linked.Written() && fresh.Written() && dropped.Written());
    EXPECT_EQ(Names(), before);
    std::string read;
    ASSERT_TRUE(ReadWholeFile(dir + "GéoWik001.bmp", read));
    EXPECT_EQ(read, "ancien");

    ASSERT_TRUE(frame.Place());
    ASSERT_TRUE(linked.Place());
    ASSERT_TRUE(fresh.Place());
    EXPECT_FALSE(frame.Place());  // once only
    ASSERT_TRUE(ReadWholeFile(dir + "GéoWik001.bmp", read));
    EXPECT_EQ(read, "nouveau");
    EXPECT_EQ(fs::status(PathOf(dir + "GéoWik001.bmp")).permissions(), fs::perms(0640));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(PathOf(dir + "lien.bmp"))));
    ASSERT_TRUE(ReadWholeFile(dir + "ailleurs/cible.bmp", read));
    EXPECT_EQ(read, "par le lien");
    ASSERT_TRUE(ReadWholeFile(dir + "GéoWik003.bmp", read));
    EXPECT_EQ(read, "premier");
  }
  // The one never placed left nothing, and no temporary is left.
  EXPECT_EQ(Names(), (std::vector<std::string>{"GéoWik001.bmp", "GéoWik003.bmp", "ailleurs", "lien.bmp"}));
  EXPECT_EQ(fs::directory_iterator(PathOf(dir + "ailleurs")) != fs::directory_iterator(), true);
  for (const auto& e : fs::directory_iterator(PathOf(dir + "ailleurs"))) EXPECT_EQ(e.path().filename(), "cible.bmp");
}

// A link turned to another folder since the file was written cannot take it in one step:
// nothing is placed there, and the caller writes the file the usual way.
TEST_F(FilesTest, AnUnnamedFileWhoseLinkTurnedElsewhereIsNotPlaced) {
  fs::create_directory(PathOf(dir + "un"));
  fs::create_directory(PathOf(dir + "deux"));
  fs::create_symlink("un/cible.bmp", PathOf(dir + "lien.bmp"));
  UnnamedFile frame(dir + "lien.bmp", "nouveau");
  if (!frame.Written()) GTEST_SKIP() << "no file without a name on this system";
  fs::remove(PathOf(dir + "lien.bmp"));
  fs::create_symlink("deux/cible.bmp", PathOf(dir + "lien.bmp"));
  EXPECT_FALSE(frame.Place());
  EXPECT_TRUE(fs::is_empty(PathOf(dir + "un")));
  EXPECT_TRUE(fs::is_empty(PathOf(dir + "deux")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"deux", "lien.bmp", "un"}));
}

TEST_F(FilesTest, TemporariesAreHiddenKeepTheExtensionAndAreNeverShared) {
  struct Case { const char* name; const char* front; const char* extension; };
  const Case cases[] = {
      {"Dôme_5_3_1.g3d", ".Dôme_5_3_1.~orbelo-", ".g3d"},
      {"Dôme_5-3-1.g3d.js", ".Dôme_5-3-1.g3d.~orbelo-", ".js"},
      {"Orbelo.bin", ".Orbelo.~orbelo-", ".bin"},
      {"Lisez-moi", ".Lisez-moi.~orbelo-", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string first = ClaimTemporaryFor(dir + c.name), second = ClaimTemporaryFor(dir + c.name);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(Exists(fs::path(first).filename().string())) << "created at once, so that no other writer takes it";
    const std::string name = first.substr(dir.size());
    EXPECT_EQ(name.rfind(c.front, 0), 0u) << name;
    EXPECT_EQ(name.size(), std::string(c.front).size() + 8 + std::string(c.extension).size()) << name;
    EXPECT_EQ(name.substr(name.size() - std::string(c.extension).size()), c.extension);
    EXPECT_TRUE(IsTemporaryName(name));
    EXPECT_TRUE(IsTemporaryNameOf(name, c.name));
    EXPECT_FALSE(IsTemporaryNameOf(name, "Autre.g3d"));
    EXPECT_FALSE(IsTemporaryName(c.name));
  }
  // Names that only look alike are the user's: the earlier marks, a random part too short
  // or of capitals, no name before the mark, a folder in the name.
  for (const char* name : {"mon.partiel.stl", "Dôme.partiel.g3d", ".partiel.g3d", ".obj", ".Dôme.~orbelo-court.g3d",
                           ".Dôme.~orbelo-ABCDEFGH.g3d", ".~orbelo-abcdefgh.g3d", "Dôme.~orbelo-abcdefgh.g3d",
                           ".Dôme.~orbelo-abcdefgh.g3d.vieux", "x/.Dôme.~orbelo-abcdefgh.g3d", "Orbelo_new.htm"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsTemporaryName(name));
  }
}

TEST(FileNames, AFolderAndANameAreJoinedByOneSlash) {
  EXPECT_EQ(JoinPath("/opt/orbelo/", "Orbelo.bin"), "/opt/orbelo/Orbelo.bin");
  EXPECT_EQ(JoinPath("/opt/orbelo", "Orbelo.bin"), "/opt/orbelo/Orbelo.bin");
  EXPECT_EQ(JoinPath("", "Orbelo.bin"), "Orbelo.bin");
}

TEST_F(FilesTest, StaleTemporariesAreRemovedAndNothingElse) {
  for (const char* name : {".Dôme_5_3_1.~orbelo-k3x9q0ab.g3d", ".Dôme_5_3_1.~orbelo-0a0a0a0a.bmp",
                           ".big.~orbelo-abcdefgh.obj", "Dôme_5_3_1.g3d", "Orbelo.bin", "mon.partiel.stl",
                           "Notes.partielle.txt", "Dôme_5_3_1.partiel.g3d"})
    Put(name, "x");
  fs::create_directory(PathOf(dir + ".Archives.~orbelo-abcdefgh.d"));
  fs::create_symlink("Orbelo.bin", PathOf(dir + ".Orbelo.~orbelo-abcdefgh.bin"));
  RemoveStaleTemporaries(dir);
  EXPECT_EQ(Names(), (std::vector<std::string>{".Archives.~orbelo-abcdefgh.d", ".Orbelo.~orbelo-abcdefgh.bin",
                                               "Dôme_5_3_1.g3d", "Dôme_5_3_1.partiel.g3d", "Notes.partielle.txt",
                                               "Orbelo.bin", "mon.partiel.stl"}));
  EXPECT_NO_THROW(RemoveStaleTemporaries(dir + "absent/"));

  // The temporaries of one file only.
  for (const char* name : {".big.~orbelo-abcdefgh.obj", ".big.~orbelo-12345678.obj", ".autre.~orbelo-abcdefgh.obj"})
    Put(name, "x");
  RemoveStaleTemporariesOf(dir + "big.obj");
  EXPECT_FALSE(Exists(".big.~orbelo-abcdefgh.obj"));
  EXPECT_FALSE(Exists(".big.~orbelo-12345678.obj"));
  EXPECT_TRUE(Exists(".autre.~orbelo-abcdefgh.obj"));
}

TEST(TrimBlanks, OnlyBlanksAroundTheTextGo) {
  struct Case { const char* text; const char* trimmed; };
  const Case cases[] = {{"    [ 3; 1] =>   13  ", "[ 3; 1] =>   13"},
                        {"     ", ""},
                        {"", ""},
                        {"\t<APPLET ARCHIVE= ", "\t<APPLET ARCHIVE="},
                        {"4 32  2", "4 32  2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TrimBlanks(c.text), c.trimmed);
  }
}

}  // namespace

// A file without a name while it is written: nothing of it is seen in the folder until
// it is complete, it then replaces the old file as a named temporary would (the mode of
// the old file and a link kept), and dropped it leaves nothing.
TEST_F(FilesTest, AnUnnamedWriteIsSeenOnlyOnceCompleteAndDroppedLeavesNothing) {
  Put("Dôme_5-33-0.g3d", "ancien");
  fs::permissions(PathOf(dir + "Dôme_5-33-0.g3d"), fs::perms(0640));
  fs::create_directory(PathOf(dir + "ailleurs"));
  fs::create_symlink("ailleurs/cible.g3d", PathOf(dir + "lien.g3d"));
  std::string expected;
  {
    ReplacingFile file(dir + "Dôme_5-33-0.g3d", Flush::ToDisc, Naming::Unnamed);
    if (!file.Good()) GTEST_SKIP() << "no file without a name on this file system";
    ReplacingFile linked(dir + "lien.g3d", Flush::ToDisc, Naming::Unnamed);
    for (int i = 0; i < 20000; ++i) {
      const std::string piece = "Polygon[{{" + std::to_string(i) + "}}], \r\n";
      ASSERT_TRUE(file.Write(piece));
      if (i % 1000 == 0) file.SendAhead();
      expected += piece;
    }
    ASSERT_TRUE(linked.Write("par le lien"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Dôme_5-33-0.g3d", "ailleurs", "lien.g3d"}));
    std::string read;
    ASSERT_TRUE(ReadWholeFile(dir + "Dôme_5-33-0.g3d", read));
    EXPECT_EQ(read, "ancien");
    ASSERT_TRUE(file.Finish());
    ASSERT_TRUE(linked.Finish());
  }
  std::string read;
  ASSERT_TRUE(ReadWholeFile(dir + "Dôme_5-33-0.g3d", read));
  EXPECT_EQ(read, expected);
  EXPECT_EQ(fs::status(PathOf(dir + "Dôme_5-33-0.g3d")).permissions(), fs::perms(0640));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(PathOf(dir + "lien.g3d"))));
  ASSERT_TRUE(ReadWholeFile(dir + "ailleurs/cible.g3d", read));
  EXPECT_EQ(read, "par le lien");

  {
    ReplacingFile dropped(dir + "Dôme_5-33-0.g3d", Flush::ToDisc, Naming::Unnamed);
    ASSERT_TRUE(dropped.Write("jamais fini"));
    ASSERT_TRUE(dropped.Complete());  // named now, but never put in place
  }
  {
    ReplacingFile dropped(dir + "Dôme_5-33-0.g3d", Flush::ToDisc, Naming::Unnamed);
    ASSERT_TRUE(dropped.Write("jamais fini"));
  }
  ASSERT_TRUE(ReadWholeFile(dir + "Dôme_5-33-0.g3d", read));
  EXPECT_EQ(read, expected);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dôme_5-33-0.g3d", "ailleurs", "lien.g3d"}));

  // A folder that is not there: the writer is not good, and says so.
  ReplacingFile nowhere(dir + "absent/Dôme.g3d", Flush::ToDisc, Naming::Unnamed);
  EXPECT_FALSE(nowhere.Good());
  EXPECT_FALSE(nowhere.Write("x"));
  EXPECT_FALSE(nowhere.Finish());
}
