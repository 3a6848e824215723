// SPDX-License-Identifier: GPL-3.0-or-later
// The names a dome's files are built from, and the two readings of a path every writer
// shares: its ending and its name apart from its folder.

#include <gtest/gtest.h>

#include <string>

#include "core/dome_names.h"
#include "core/files.h"

namespace {

TEST(DomeFileBase, NumbersJoinedByDashesAndTheDualNamed) {
  struct Case {
    int N, A, B;
    DomeShape Shape;
    const char* Base;
  } cases[] = {
      {5, 3, 1, DomeShape::Normal, "Dôme_5-3-1"},
      {5, 3, 1, DomeShape::Dual, "Dôme_5-3-1_Dual"},
      {3, 1, 0, DomeShape::Normal, "Dôme_3-1-0"},
      {4, 33, 0, DomeShape::Dual, "Dôme_4-33-0_Dual"},
      {5, 19, 19, DomeShape::Normal, "Dôme_5-19-19"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Base);
    EXPECT_EQ(DomeFileBase(c.N, c.A, c.B, c.Shape), c.Base);
  }
}

TEST(DomeFileBase, EachShapeHasItsFramePrefix) {
  EXPECT_EQ(AnimationFramePrefix(DomeShape::Normal), "GéoWik");
  EXPECT_EQ(AnimationFramePrefix(DomeShape::Dual), "GéoDualWik");
}

TEST(FileEnding, ThePointAndWhatFollowsInLowerCase) {
  struct Case {
    const char* Path;
    const char* Ending;
  } cases[] = {
      {"Dôme_5-3-1.obj", ".obj"},
      {"/tmp/Dôme_5-3-1_Dual.STL", ".stl"},
      {"a/b/dome.Off", ".off"},
      {"table.tar.gz", ".gz"},
      {"dossier.v2/dome", ""},   // the point of a folder is not the name's
      {"dome", ""},
      {"dome.", "."},
      {"/tmp/.obj", ".obj"},
      {"Dôme.ÉTÉ", ".ÉtÉ"},  // only ASCII letters are lowered: "É" stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(FileEnding(c.Path), c.Ending);
  }
}

TEST(NameAndFolder, TheNameAfterTheLastSlashAndItsFolderWithIt) {
  struct Case {
    const char* Path;
    const char* Name;
    const char* Folder;
  } cases[] = {
      {"/home/léa/Dôme_5-3-1.obj", "Dôme_5-3-1.obj", "/home/léa/"},
      {"Dôme_5-3-1.obj", "Dôme_5-3-1.obj", "."},
      {"/dome.stl", "dome.stl", "/"},
      {"folder/", "", "folder/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    const auto [name, folder] = NameAndFolder(c.Path);
    EXPECT_EQ(name, c.Name);
    EXPECT_EQ(folder, c.Folder);
  }
}

}  // namespace
