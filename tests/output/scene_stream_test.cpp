// SPDX-License-Identifier: GPL-3.0-or-later
// A scene file large enough to go to the disc while its lines are made: its bytes, its
// companion, and what the folder shows while it is written, when it is dropped and when
// it cannot be put in place.

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "output/scene/scene_file.h"
#include "output_folder.h"
#include "support/file_size_limit.h"

namespace {
using LargeScene = OutputFolder;

// A coordinate as the C library writes it to three decimals, a zero without its sign.
std::string Thousandths(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", v);
  const std::string s = text;
  return s == "-0.000" ? "0.000" : s;
}

struct Face {
  std::vector<ScenePoint> Corners;
};

// Faces of three to six corners with coordinates of a few units, some of them halves of
// a thousandth held exactly in binary; about 90 bytes a triangle line.
std::vector<Face> Faces(int count) {
  std::mt19937_64 random(27);
  std::uniform_real_distribution<double> coordinate(-3, 3);
  std::vector<Face> faces(static_cast<std::size_t>(count));
  for (int f = 0; f < count; ++f) {
    const int corners = f % 7 == 6 ? 6 : f % 11 == 10 ? 5 : 3;
    for (int c = 0; c < corners; ++c) {
      ScenePoint p{coordinate(random), coordinate(random), coordinate(random)};
      if (f % 13 == 0) p.Y = (f % 2 ? -1 : 1) * 0.0625 * c;
      faces[static_cast<std::size_t>(f)].Corners.push_back(p);
    }
  }
  return faces;
}

// The scene file for these faces, made apart from the writer from its line syntax.
std::string ExpectedScene(const std::vector<Face>& faces, const std::string& trailer) {
  std::string text = "Graphics3D[{EdgeForm[GrayLevel[0]], EdgeForm[AbsoluteThickness[1.]], {\r\n";
  for (std::size_t f = 0; f < faces.size(); ++f) {
    text += "Polygon[{{";
    for (std::size_t c = 0; c < faces[f].Corners.size(); ++c) {
      const ScenePoint& p = faces[f].Corners[c];
      if (c > 0) text += "}, {";
      text += Thousandths(p.X) + ", " + Thousandths(p.Y) + ", " + Thousandths(-p.Z);
    }
    text += f + 1 == faces.size() ? "}}]}}, \r\n" : "}}], \r\n";
  }
  return text + trailer + "\r\n";
}

// The scene text a companion script holds, read back from its string literal: the
// escapes of a JavaScript string, a backslash before a line end continuing the line.
std::string TextOfCompanion(const std::string& script) {
  const std::string open = "\", \"";
  const std::size_t begin = script.find(open);
  const std::size_t end = script.rfind("\");\r\n");
  if (begin == std::string::npos || end == std::string::npos || end < begin) return "<no literal>";
  std::string text;
  for (std::size_t i = begin + open.size(); i < end; ++i) {
    if (script[i] != '\\') {
      text += script[i];
      continue;
    }
    const char next = script[++i];
    if (next == 'r') text += '\r';
    else if (next == 'n') text += '\n';
    else if (next == '\r' && script[i + 1] == '\n') ++i;  // a line continued
    else if (next == 'u') {
      text += static_cast<char>(std::stoi(script.substr(i + 1, 4), nullptr, 16));  // ASCII only here
      i += 4;
    } else text += next;
  }
  return text;
}

// The first upTo faces; the last face of all closes the list.
void WriteFaces(DomeState& st, const std::vector<Face>& faces, std::size_t upTo) {
  for (std::size_t f = 0; f < upTo; ++f)
    WriteScenePolygon(st, faces[f].Corners.data(), static_cast<int>(faces[f].Corners.size()), f + 1 == faces.size());
}
}  // namespace

TEST_F(LargeScene, WrittenAsItIsMadeByteForByteWithItsCompanion) {
  Select(6, 5, 33, 0);
  st.SceneTrailer = SceneTrailerText(false);
  Write("Dôme_5-33-0.g3d", "ancienne scène");
  Write("Dôme_5-33-0.g3d.js", "ancien script");
  const std::vector<Face> faces = Faces(12000);  // about 1.3 MB
  const std::string expected = ExpectedScene(faces, SceneTrailerText(false));
  ASSERT_GT(expected.size(), 1000000u);

  OpenSceneFile(st);
  WriteFaces(st, faces, faces.size() - 1);
  // Most of the text has gone to the disc already, and nothing of it is seen yet.
  EXPECT_LT(st.Scene.Text.size(), expected.size() / 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dôme_5-33-0.g3d", "Dôme_5-33-0.g3d.js"}));
  EXPECT_EQ(Read("Dôme_5-33-0.g3d"), "ancienne scène");
  EXPECT_EQ(Read("Dôme_5-33-0.g3d.js"), "ancien script");
  WriteScenePolygon(st, faces.back().Corners.data(), static_cast<int>(faces.back().Corners.size()), true);
  CloseSceneFile(st, win);

  EXPECT_TRUE(SceneFileWritten(st));
  EXPECT_TRUE(win.Messages.empty());
  const std::string scene = Read("Dôme_5-33-0.g3d");
  EXPECT_EQ(scene.size(), expected.size());
  EXPECT_TRUE(scene == expected) << "the scene file differs from its lines";
  const std::string script = Read("Dôme_5-33-0.g3d.js");
  EXPECT_EQ(script.rfind("// Orbelo: the scene file named below, for its viewer page opened from the disc.\r\n"
                         "OrbeloSceneFile(\"D\\u00f4me_5-33-0.g3d\", \"",
                         0),
            0u);
  EXPECT_TRUE(TextOfCompanion(script) == expected) << "the companion does not hold the scene file";
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dôme_5-33-0.g3d", "Dôme_5-33-0.g3d.js"}));
}

// Lines the quick way does not take, among the others while the text goes to the disc:
// faces of many corners, numbers of millions and two of some forty digits.
TEST_F(LargeScene, LongLinesAmongTheOthersByteForByte) {
  Select(6, 5, 33, 0);
  st.SceneTrailer = SceneTrailerText(true);
  std::vector<Face> faces = Faces(14000);
  for (std::size_t f = 0; f < faces.size(); f += 997) {
    faces[f].Corners.resize(10 + f % 5, ScenePoint{0.25, -1.5, 2.125});
    faces[f].Corners.back().Y = -3.0e6 - static_cast<double>(f);
  }
  faces[6100].Corners[1].X = 1.5e45;
  faces[6101].Corners[0].Z = -7.25e40;
  const std::string expected = ExpectedScene(faces, SceneTrailerText(true));
  OpenSceneFile(st);
  WriteFaces(st, faces, faces.size());
  CloseSceneFile(st, win);
  EXPECT_TRUE(SceneFileWritten(st));
  EXPECT_TRUE(win.Messages.empty());
  const std::string scene = Read("Dôme_5-33-0.g3d");
  EXPECT_EQ(scene.size(), expected.size());
  EXPECT_TRUE(scene == expected) << "the scene file differs from its lines";
  EXPECT_TRUE(TextOfCompanion(Read("Dôme_5-33-0.g3d.js")) == expected) << "the companion does not hold the scene file";
}

// A run stopped before its last face, or a program ending: what went to the disc is
// dropped, and the earlier files stay as they were.
TEST_F(LargeScene, StoppedHalfWayItLeavesTheEarlierFiles) {
  Select(7, 5, 33, 0);
  st.SceneTrailer = SceneTrailerText(true);
  Write("Dôme_5-33-0_Dual.g3d", "ancienne scène");
  Write("Dôme_5-33-0_Dual.g3d.js", "ancien script");
  const std::vector<Face> faces = Faces(16000);  // half of it goes to the disc before the stop
  for (bool ending : {false, true}) {
    SCOPED_TRACE(ending ? "the program ends" : "the run stops");
    win.QuitCalled = ending;
    OpenSceneFile(st);
    WriteFaces(st, faces, ending ? faces.size() : faces.size() / 2);
    FinishSceneFile(st, win);
    EXPECT_FALSE(SceneFileOpen(st));
    EXPECT_FALSE(SceneFileWritten(st));
    EXPECT_EQ(Read("Dôme_5-33-0_Dual.g3d"), "ancienne scène");
    EXPECT_EQ(Read("Dôme_5-33-0_Dual.g3d.js"), "ancien script");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Dôme_5-33-0_Dual.g3d", "Dôme_5-33-0_Dual.g3d.js"}));
  }
  EXPECT_TRUE(win.Messages.empty());
}

// The largest dome's scene file not written: told once, in the program's words.
void ExpectNotWritten(const FakeWindow& win, const DomeState& st, const std::string& dir) {
  ASSERT_EQ(win.Messages.size(), 1u);
  EXPECT_EQ(win.Messages[0],
            "Le fichier \"Dôme_5-33-0.g3d\" n'a pas pu être écrit dans le répertoire \"" + dir +
                "\" (répertoire protégé en écriture ou disque plein ?). Le dessin continue sans lui.\rDésolé !");
  EXPECT_FALSE(SceneFileWritten(st));
}

TEST_F(LargeScene, ThatCannotBePutInPlaceIsReportedAndLeavesNoPiece) {
  Select(6, 5, 33, 0);
  st.SceneTrailer = SceneTrailerText(false);
  // A folder in the way of the file's name: the rename fails whoever runs the test.
  std::filesystem::create_directory(U8(dir + "Dôme_5-33-0.g3d"));
  const std::vector<Face> faces = Faces(12000);
  OpenSceneFile(st);
  WriteFaces(st, faces, faces.size());
  CloseSceneFile(st, win);
  ExpectNotWritten(win, st, dir);
  EXPECT_EQ(Names(), std::vector<std::string>{"Dôme_5-33-0.g3d"});  // only the folder in the way
}

// A disc that fills while the text goes to it: the first piece is written, a later one
// is not. The failure is told once, the earlier files stay as they were and nothing of
// the new ones is left in the folder.
TEST_F(LargeScene, ADiscThatFillsPartWayIsReportedAndLeavesTheEarlierFiles) {
  Select(6, 5, 33, 0);
  st.SceneTrailer = SceneTrailerText(false);
  Write("Dôme_5-33-0.g3d", "ancienne scène");
  Write("Dôme_5-33-0.g3d.js", "ancien script");
  const std::vector<Face> faces = Faces(12000);  // about 1.3 MB, twice the room left
  {
    FileSizeLimit full(700000);
    OpenSceneFile(st);
    WriteFaces(st, faces, faces.size());
    EXPECT_LT(st.Scene.Text.size(), 700000u) << "the text did not go to the disc as it was made";
    CloseSceneFile(st, win);
  }
  ExpectNotWritten(win, st, dir);
  EXPECT_EQ(Read("Dôme_5-33-0.g3d"), "ancienne scène");
  EXPECT_EQ(Read("Dôme_5-33-0.g3d.js"), "ancien script");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dôme_5-33-0.g3d", "Dôme_5-33-0.g3d.js"}));
}

// The user's own folder is made only when a file is complete: until then the text of a
// large scene waits whole in memory, and the file is the same.
TEST_F(LargeScene, InAUserFolderNotYetMadeItIsWrittenWholeAtTheEnd) {
  Select(6, 5, 33, 0);
  st.SceneTrailer = SceneTrailerText(false);
  st.UserFilesDir = dir + "mes dômes/";
  const std::vector<Face> faces = Faces(6000);
  OpenSceneFile(st);
  WriteFaces(st, faces, faces.size() / 2);
  EXPECT_FALSE(std::filesystem::exists(U8(st.UserFilesDir)));
  for (std::size_t f = faces.size() / 2; f < faces.size(); ++f)
    WriteScenePolygon(st, faces[f].Corners.data(), static_cast<int>(faces[f].Corners.size()), f + 1 == faces.size());
  CloseSceneFile(st, win);
  EXPECT_TRUE(SceneFileWritten(st));
  EXPECT_TRUE(Read("mes dômes/Dôme_5-33-0.g3d") == ExpectedScene(faces, SceneTrailerText(false)));
  EXPECT_TRUE(TextOfCompanion(Read("mes dômes/Dôme_5-33-0.g3d.js")) == ExpectedScene(faces, SceneTrailerText(false)));
}
