// SPDX-License-Identifier: GPL-3.0-or-later
// The export command as the command-line parser hands it over: the words N a b, the file
// and the modifiers. Good arguments write the file; each wrong one is a single French line
// on the error stream, status 2, and no file.
#include "app/export_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output/mesh_readers.h"

namespace {

class ExportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbelo-export-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern + "/";
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  CommandArgs Args(const std::string& file, std::vector<std::string> words) const {
    CommandArgs a;
    a.command = "export";
    a.commandValue = dir + file;
    a.words = std::move(words);
    return a;
  }
  int Run(const CommandArgs& a) {
    out.str("");
    err.str("");
    return RunExportCommand(a, out, err);
  }
  bool FolderEmpty() const { return std::filesystem::is_empty(dir); }

  std::string dir;
  std::ostringstream out, err;
};

}  // namespace

TEST_F(ExportCommand, WrongArgumentsAreRefusedOnOneLine) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> values;
    const char* expected;  // a piece of the line
  };
  const Case cases[] = {
      {"two words", "d.obj", {"5", "3"}, {}, "il faut N, a et b après le nom du fichier"},
      {"four words", "d.obj", {"5", "3", "1", "2"}, {}, "il faut N, a et b"},
      {"N not a number", "d.obj", {"cinq", "3", "1"}, {}, "N doit être un nombre entier, pas « cinq »."},
      {"a decimal", "d.obj", {"5", "1.5", "0"}, {}, "a doit être un nombre entier, pas « 1.5 »."},
      {"b negative", "d.obj", {"5", "3", "-1"}, {}, "b doit être un entier de 0 à a."},
      {"N of 6", "d.obj", {"6", "3", "1"}, {}, "N doit valoir 3, 4 ou 5."},
      {"N of 2", "d.obj", {"2", "3", "1"}, {}, "N doit valoir 3, 4 ou 5."},
      {"a of 0", "d.obj", {"5", "0", "0"}, {}, "a doit être un entier de 1 à 33."},
      {"a of 34", "d.obj", {"5", "34", "0"}, {}, "a doit être un entier de 1 à 33."},
      {"b above a", "d.obj", {"5", "3", "4"}, {}, "b doit être un entier de 0 à a."},
      {"T above 1092", "d.obj", {"5", "33", "3"}, {}, "a² + ab + b² ne peut pas dépasser 1092."},
      {"cut of 0", "d.obj", {"5", "3", "1"}, {{"cut", "0"}}, "la coupe « 0 » n'est pas une fraction"},
      {"cut above 1", "d.obj", {"5", "3", "1"}, {{"cut", "9/8"}}, "la coupe « 9/8 »"},
      {"cut not a number", "d.obj", {"5", "3", "1"}, {{"cut", "moitié"}}, "la coupe « moitié »"},
      {"radius of 0", "d.obj", {"5", "3", "1"}, {{"radius", "0"}}, "le rayon « 0 » n'est pas un nombre de mètres"},
      {"radius negative", "d.obj", {"5", "3", "1"}, {{"radius", "-2"}}, "le rayon « -2 »"},
      {"radius too large", "d.obj", {"5", "3", "1"}, {{"radius", "10000000"}}, "« 10000000 » n'est pas un nombre de mètres de 0,001 à 1 000 000."},
      {"a bad ending", "d.g3d", {"5", "3", "1"}, {}, "Le fichier « d.g3d » n'a pas une terminaison de maillage connue"},
      {"no ending", "dome", {"5", "3", "1"}, {}, "choisissez .obj, .stl ou .off."},
      // ".obj" would be a hidden file with no name at all.
      {"only an ending", ".obj", {"5", "3", "1"}, {}, ".obj » n'est qu'une terminaison : donnez un nom"},
      {"only an ending, capitals", ".STL", {"5", "3", "1"}, {}, "par exemple « Dôme.STL »"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandArgs a = Args(c.file, c.words);
    for (const auto& [name, value] : c.values) a.values[name] = value;
    EXPECT_EQ(Run(a), kExitUsage);
    const std::string line = err.str();
    EXPECT_EQ(line.rfind("Orbelo : --export : ", 0), 0u) << line;
    EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_EQ(line.find('\r'), std::string::npos);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(FolderEmpty());
  }
}

// A kill during an export leaves its temporary beside the file; the next export of that
// file removes it, and leaves the temporaries of other files and the user's files be.
TEST_F(ExportCommand, AnExportRemovesWhatAnEarlierOneOfTheSameFileLeft) {
  const std::string left = dir + ".big.~orbelo-k3x9q0ab.obj", other = dir + ".autre.~orbelo-k3x9q0ab.obj";
  for (const std::string& path : {left, other, dir + "big.partiel.obj"}) std::ofstream(path) << "coupé";
  EXPECT_EQ(Run(Args("big.obj", {"4", "1", "0"})), kExitDone) << err.str();
  EXPECT_FALSE(std::filesystem::exists(left));
  EXPECT_TRUE(std::filesystem::exists(other));
  EXPECT_TRUE(std::filesystem::exists(dir + "big.partiel.obj"));
  EXPECT_TRUE(std::filesystem::exists(dir + "big.obj"));
}

TEST_F(ExportCommand, AFileThatCannotBeWrittenIsAFailure) {
  CommandArgs a = Args("", {"5", "3", "1"});
  a.commandValue = "/proc/Dôme_5-3-1.stl";
  EXPECT_EQ(Run(a), kExitFailed);
  EXPECT_EQ(err.str(), "Orbelo : --export : Le fichier « Dôme_5-3-1.stl » n'a pas pu être écrit dans le répertoire "
                       "« /proc/ » (répertoire protégé en écriture, absent, ou disque plein ?).\n");
}

// The modifiers reach the file: the dual's counts, the cap's open rim, the radius.
TEST_F(ExportCommand, DualCutAndRadiusShapeTheFile) {
  SKIP_WITHOUT_TOOL("assimp", "assimp-utils");
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> flags;
    std::vector<std::pair<std::string, std::string>> values;
    long vertices, faces;  // the whole sphere's, from the characteristics table; -1 for a cap
    int euler;
    double radius;
  };
  const Case cases[] = {
      {"normal (5, 3, 1)", "d.obj", {}, {}, 132, 260, 2, 1},
      {"dual (5, 3, 1)", "d.off", {"dual"}, {}, 260, 132, 2, 1},
      {"dual at 2,5 m", "d.stl", {"dual"}, {{"radius", "2,5"}}, 260, -1, 2, 2.5},
      {"cap of 3/8 at 1.5 m", "d.obj", {}, {{"cut", "3/8"}, {"radius", "1.5"}}, -1, -1, 1, 1.5},
      {"dual cap of one half", "d.stl", {"dual"}, {{"cut", "0,5"}}, -1, -1, 1, 1},
      {"cut of 1 is the whole sphere", "d.off", {}, {{"cut", "1"}}, 132, 260, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandArgs a = Args(c.file, {"5", "3", "1"});
    for (const auto& f : c.flags) a.flags.insert(f);
    for (const auto& [name, value] : c.values) a.values[name] = value;
    ASSERT_EQ(Run(a), kExitDone) << err.str();
    EXPECT_EQ(err.str(), "");
    const ReadSolid solid = ReadWithAssimp(dir + c.file, dir);
    const SolidCheck check = CheckSolid(solid);
    if (c.vertices >= 0) {
      EXPECT_EQ(check.vertices, c.vertices);
    }
    if (c.faces >= 0) {
      EXPECT_EQ(check.faces, c.faces);
    }
    EXPECT_EQ(check.vertices - check.edges + check.faces, c.euler);
    EXPECT_EQ(check.inwardFaces, 0);
    double largest = 0;
    for (const auto& p : solid.points) largest = std::max(largest, std::hypot(p[0], p[1], p[2]));
    EXPECT_NEAR(largest, c.radius, 1e-5 * c.radius);
  }
}

namespace {

// The tetrahedron's top faces have their centres at a ninth of the radius above the
// middle: a cut above 4/9 of the height keeps none of them, and no empty file is written.
TEST_F(ExportCommand, ACutThatKeepsNoFaceWritesNoFile) {
  for (const char* cut : {"1/4", "0,44"}) {
    SCOPED_TRACE(cut);
    CommandArgs a = Args("t.obj", {"3", "1", "0"});
    a.values = {{"cut", cut}};
    EXPECT_EQ(Run(a), kExitFailed);
    EXPECT_EQ(err.str(), "Orbelo : --export : La coupe ne garde aucune face de ce dôme : aucun fichier n'est écrit. "
                         "Choisissez une fraction plus grande.\n");
    EXPECT_TRUE(FolderEmpty());
  }
  CommandArgs a = Args("t.obj", {"3", "1", "0"});
  a.values = {{"cut", "0,45"}};
  EXPECT_EQ(Run(a), kExitDone);
  EXPECT_EQ(ParseObj(ReadAll(dir + "t.obj")).faces.size(), 3u);
}

}  // namespace
