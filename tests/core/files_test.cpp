#include "core/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/trim_blanks.h"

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
  bool Exists(const std::string& name) const { return fs::exists(PathOf(dir + name)); }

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
  EXPECT_FALSE(Exists("Dôme_5_3_1.partiel.g3d"));
  EXPECT_EQ(std::distance(fs::directory_iterator(PathOf(dir)), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFileAndTheFolderInTheWay) {
  Put("Orbelo.bin", "ancien");
  fs::create_directory(PathOf(dir + "Orbelo.partiel.bin"));  // where the temporary would go
  bool answer = true;
  EXPECT_NO_THROW(answer = WriteFileReplacing(dir + "Orbelo.bin", "nouveau"));
  EXPECT_FALSE(answer);
  std::string read;
  ASSERT_TRUE(ReadWholeFile(dir + "Orbelo.bin", read));
  EXPECT_EQ(read, "ancien");
  EXPECT_TRUE(fs::is_directory(PathOf(dir + "Orbelo.partiel.bin")));  // not ours to remove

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
  EXPECT_EQ(std::distance(fs::directory_iterator(PathOf(dir)), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, APieceByPieceWriteDroppedOrFailedLeavesTheOldFile) {
  Put("Orbelo.bin", "ancien");
  {
    ReplacingFile dropped(dir + "Orbelo.bin");
    EXPECT_TRUE(dropped.Write("nouveau, jamais fini"));
    EXPECT_TRUE(Exists("Orbelo.partiel.bin"));
  }  // the writer goes without Finish
  std::string read;
  ASSERT_TRUE(ReadWholeFile(dir + "Orbelo.bin", read));
  EXPECT_EQ(read, "ancien");
  EXPECT_FALSE(Exists("Orbelo.partiel.bin"));

  // A folder whose name is taken by a regular file cannot hold the file, even for root.
  ReplacingFile failing(dir + "Orbelo.bin/Dôme.bmp");
  EXPECT_FALSE(failing.Write("BM"));
  EXPECT_FALSE(failing.Finish());
  ASSERT_TRUE(ReadWholeFile(dir + "Orbelo.bin", read));
  EXPECT_EQ(read, "ancien");
  EXPECT_EQ(std::distance(fs::directory_iterator(PathOf(dir)), fs::directory_iterator()), 1);
}

TEST(FileNames, TemporaryNamesKeepTheExtensionAndAreKnownAgain) {
  struct Case { const char* path; const char* temporary; };
  const Case cases[] = {
      {"/opt/orbelo/Dôme_5_3_1.g3d", "/opt/orbelo/Dôme_5_3_1.partiel.g3d"},
      {"/opt/orbelo/GéoDualWik007.bmp", "/opt/orbelo/GéoDualWik007.partiel.bmp"},
      {"/opt/orbelo/Orbelo.bin", "/opt/orbelo/Orbelo.partiel.bin"},
      {"/opt/orbelo.d/Lisez-moi", "/opt/orbelo.d/Lisez-moi.partiel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(TemporaryNameFor(c.path), c.temporary);
    const std::string name = fs::path(c.temporary).filename().string();
    EXPECT_TRUE(IsTemporaryName(name));
    EXPECT_FALSE(IsTemporaryName(fs::path(c.path).filename().string()));
  }
  // Names that only look alike are the user's.
  for (const char* name : {"partiel.g3d", ".partiel.g3d", "Dôme.partielle.g3d", "Dôme.partiel.vieux.g3d",
                           "Dôme.partiel.", "Orbelo_new.htm", "x/Dôme.partiel.g3d"}) {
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
  for (const char* name : {"Dôme_5_3_1.partiel.g3d", "Dôme_5_3_1.partiel.bmp", "GéoWik012.partiel.bmp",
                           "Orbelo.partiel.bin", "Dôme_5_3_1.g3d", "Orbelo.bin", "partiel.txt", "Notes.partielle.txt"})
    Put(name, "x");
  fs::create_directory(PathOf(dir + "Archives.partiel.d"));
  RemoveStaleTemporaries(dir);
  for (const char* gone : {"Dôme_5_3_1.partiel.g3d", "Dôme_5_3_1.partiel.bmp", "GéoWik012.partiel.bmp", "Orbelo.partiel.bin"})
    EXPECT_FALSE(Exists(gone)) << gone;
  for (const char* kept : {"Dôme_5_3_1.g3d", "Orbelo.bin", "partiel.txt", "Notes.partielle.txt", "Archives.partiel.d"})
    EXPECT_TRUE(Exists(kept)) << kept;
  EXPECT_NO_THROW(RemoveStaleTemporaries(dir + "absent/"));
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
