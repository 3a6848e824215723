// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <string>
#include <vector>

#include "output/file_write.h"
#include "output/scene/scene_file.h"
#include "output_folder.h"

namespace {
// Checks the scene text file from its name to its last byte, and what becomes of it when a drawing
// is cut short or the disc refuses it. A test selects a step and sets the trailer, opens the file,
// hands over polygons with the last one flagged, then closes or finishes. All of that state
// travels in the DomeState, so the order of calls matters. The finished file is a header line, one
// line per polygon and a trailer line, each ended by CR LF. Expected texts are written out in
// full, so a change of one space or one rounding shows up.
const std::string kHeader = "Graphics3D[{EdgeForm[GrayLevel[0]], EdgeForm[AbsoluteThickness[1.]], {";
const std::string kColourTrailer =
    "{LightSources -> {{{0., 0., 2.}, Hue[0.720]}, {{0., 0., -2.}, Hue[0.720]}, {{2., 0., 0.}, Hue[0.270]}, "
    "{{-2., 0., 0.}, Hue[0.270]}, {{0., 2., 0.}, Hue[0.900]}, {{0., -2., 0.}, Hue[0.900]}}, "
    "PlotRange -> {{-1.1, 1.1}, {-1.1, 1.1}, {-1.1, 1.1}}, Boxed -> False}]";
// The lights on the positive axes keep the hues of the colour trailer; the three on the negative
// axes get dark RGB colours instead.
const std::string kShadeTrailer =
    "{LightSources -> {{{0., 0., 2.}, Hue[0.720]}, {{0., 0., -2.}, RGBColor[0.109, 0.0, 0.332]}, "
    "{{2., 0., 0.}, Hue[0.270]}, {{-2., 0., 0.}, RGBColor[0.125, 0.332, 0.0]}, {{0., 2., 0.}, Hue[0.900]}, "
    "{{0., -2., 0.}, RGBColor[0.332, 0.0, 0.133]}}, PlotRange -> {{-1.1, 1.1}, {-1.1, 1.1}, {-1.1, 1.1}}, "
    "Boxed -> False}]";

using SceneFile = OutputFolder;

// Used to count corners: the separator "}, {" stands between two corners, so a line of five
// corners gives 4.
int Count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test must come first: with a text shorter than the ending, the unsigned subtraction
  // would wrap round and compare would throw.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

TEST(SceneTrailer, TheTwoTrailersWordForWord) {
  EXPECT_EQ(SceneTrailerText(false), kColourTrailer);
  EXPECT_EQ(SceneTrailerText(true), kShadeTrailer);
  // The lengths pin the expected texts too, so an edit made to both sides alike still fails here.
  // They leave out the CR LF that the file adds.
  EXPECT_EQ(SceneTrailerText(false).size(), 260u);
  EXPECT_EQ(SceneTrailerText(true).size(), 311u);
}

TEST(SceneFileName, BaseNameOfStepsSixAndSeven) {
  DomeState st;
  st.FacesPerVertex = 5;
  st.LatticeA = 3;
  st.LatticeB = 1;
  // The entries stand for steps 1 to 7 in order, so the sixth is step 6 and the seventh, set
  // below, is step 7, which adds "_Dual".
  st.StepOn = {{0, 0, 0, 0, 0, 1, 0}};
  EXPECT_EQ(DomeFileBase(st), "Dôme_5-3-1");
  st.StepOn = {{0, 0, 0, 0, 0, 0, 1}};
  EXPECT_EQ(DomeFileBase(st), "Dôme_5-3-1_Dual");
  st.FacesPerVertex = 3;
  // Numbers of two digits go into the name as they are, with no padding.
  st.LatticeA = 33;
  st.LatticeB = 10;
  EXPECT_EQ(DomeFileBase(st), "Dôme_3-33-10_Dual");
}

TEST(SceneFileWanted, AnItemCheckedAndNoPauses) {
  struct Case {
    const char* name;
    bool colour, shade;
    int pause;
    bool wanted;
  } cases[] = {
      {"no item checked", false, false, 0, false},
      {"sans zone d'ombre", true, false, 0, true},
      {"avec zone d'ombre", false, true, 0, true},
      {"all steps with pauses", true, false, 2, false},
      {"all steps, shade, one-second pauses", false, true, 1, false},
  };
  // The last two cases have a scene item checked and still expect no file: any pause, even of one
  // second, rules it out.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DomeState st;
    FakeWindow win;
    // Either scene item checked asks for the file.
    st.Drawing.Files.Scene = c.colour || c.shade;
    st.RunPause = static_cast<std::int16_t>(c.pause);
    EXPECT_EQ(SceneFileWanted(st), c.wanted);
  }
}

// The tetrahedron of circumradius 1 as step 6 with a = 1, b = 0 hands it over: four faces,
// each with its three vertices; the file's third coordinate is minus the view z.
TEST_F(SceneFile, TetrahedronOfStepSixByteForByte) {
  Select(6, 3, 1, 0);
  st.SceneTrailer = SceneTrailerText(false);
  // Three coordinates of size a give a length of sqrt(3 * 1/3) = 1, and a prints as 0.577.
  const double a = 1 / std::sqrt(3.0);
  const ScenePoint A{a, a, a}, B{a, -a, -a}, C{-a, a, -a}, D{-a, -a, a};
  // Neighbouring faces run along their shared edge in opposite directions. The file must keep this
  // order of corners, as the expected lines show.
  const ScenePoint faces[4][3] = {{A, B, C}, {A, C, D}, {A, D, B}, {B, D, C}};

  OpenSceneFile(st);
  EXPECT_TRUE(SceneFileOpen(st));
  // The last argument marks the final face: its line ends with "}}]}}, ", which closes the face
  // list, where the others end with "}}], ".
  for (int f = 0; f < 4; ++f) WriteScenePolygon(st, faces[f], 3, f == 3);
  CloseSceneFile(st, win);

  const std::string expected =
      "Graphics3D[{EdgeForm[GrayLevel[0]], EdgeForm[AbsoluteThickness[1.]], {\r\n"
      "Polygon[{{0.577, 0.577, -0.577}, {0.577, -0.577, 0.577}, {-0.577, 0.577, 0.577}}], \r\n"
      "Polygon[{{0.577, 0.577, -0.577}, {-0.577, 0.577, 0.577}, {-0.577, -0.577, -0.577}}], \r\n"
      "Polygon[{{0.577, 0.577, -0.577}, {-0.577, -0.577, -0.577}, {0.577, -0.577, 0.577}}], \r\n"
      "Polygon[{{0.577, -0.577, 0.577}, {-0.577, -0.577, -0.577}, {-0.577, 0.577, 0.577}}]}}, \r\n" +
      kColourTrailer + "\r\n";
  EXPECT_EQ(Read("Dôme_3-1-0.g3d"), expected);
  // One header, four faces and one trailer; a missing final CR LF would show as a marked last
  // piece.
  EXPECT_EQ(CrLfLines(Read("Dôme_3-1-0.g3d")).size(), 6u);
  EXPECT_FALSE(SceneFileOpen(st));
  EXPECT_TRUE(SceneFileWritten(st));
  EXPECT_TRUE(win.Messages.empty());
  // The file and its companion script for the viewer page; no temporary left.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dôme_3-1-0.g3d", "Dôme_3-1-0.g3d.js"}));
}

// Numbers of every kind in one line: halves of a thousandth, values beyond the usual few
// units, a value that is not a number, and six long corners that make a long line.
TEST_F(SceneFile, UnusualNumbersInTheirLinesByteForByte) {
  Select(7, 4, 1, 1);
  st.SceneTrailer = SceneTrailerText(true);
  // The third coordinate changes sign before it is printed. 0.0625 is an exact half in binary and
  // goes to the even digit, -0.062, while 2.5005 and 0.0015 are not exact and go to 2.501 and
  // 0.002. Tiny negative values such as -0.0004 and -1e-300 must come out as 0.000, without a
  // minus sign.
  const ScenePoint odd[3] = {{1e7, std::nan(""), 0.0625}, {-0.0004, 2.5005, -1.0005}, {0.0015, -1e-300, 1e22}};
  ScenePoint wide[6];
  // The second coordinate grows by one per corner, so a lost or swapped corner shows. Its fraction
  // .0625 stays an exact half at this size and prints as .062 each time.
  for (int i = 0; i < 6; ++i) wide[i] = {-999999.9994, 123456.0625 + i, -0.0005};

  OpenSceneFile(st);
  WriteScenePolygon(st, odd, 3, false);
  WriteScenePolygon(st, wide, 6, true);
  CloseSceneFile(st, win);

  const std::string huge = "-1" + std::string(22, '0') + ".000";  // 10^22 is exact in binary
  const std::string expected =
      "Graphics3D[{EdgeForm[GrayLevel[0]], EdgeForm[AbsoluteThickness[1.]], {\r\n"
      "Polygon[{{10000000.000, NaN, -0.062}, {0.000, 2.501, 1.000}, {0.002, 0.000, " + huge + "}}], \r\n"
      "Polygon[{{-999999.999, 123456.062, 0.001}, {-999999.999, 123457.062, 0.001}, "
      "{-999999.999, 123458.062, 0.001}, {-999999.999, 123459.062, 0.001}, "
      "{-999999.999, 123460.062, 0.001}, {-999999.999, 123461.062, 0.001}}]}}, \r\n" +
      kShadeTrailer + "\r\n";
  EXPECT_EQ(Read("Dôme_4-1-1_Dual.g3d"), expected);
}

// Twelve pentagons about the icosahedron's vertices (step 7, a = 1, b = 0): only the
// twelfth line closes the face list.
TEST_F(SceneFile, TwelvePentagonsOfTheIcosahedronDual) {
  Select(7, 5, 1, 0);
  st.SceneTrailer = SceneTrailerText(true);
  OpenSceneFile(st);
  for (int v = 1; v <= 12; ++v) {
    ScenePoint corners[5];
    // The second coordinate carries the polygon's number and the others the corner's. For v = 1
    // and p = 4 this is {2, -0.25, 5}, printed as {2.000, -0.250, -5.000}.
    for (int p = 0; p < 5; ++p) corners[p] = {0.5 * p, -0.25 * v, 1.0 + p};
    WriteScenePolygon(st, corners, 5, v == 12);
  }
  CloseSceneFile(st, win);

  std::vector<std::string> lines = CrLfLines(Read("Dôme_5-1-0_Dual.g3d"));
  // Header, twelve polygons and trailer. This stops the test on a wrong count, since the loop
  // below indexes up to lines[12].
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines.front(), kHeader);
  EXPECT_EQ(lines.back(), kShadeTrailer);
  EXPECT_EQ(lines[1],
            "Polygon[{{0.000, -0.250, -1.000}, {0.500, -0.250, -2.000}, {1.000, -0.250, -3.000}, "
            "{1.500, -0.250, -4.000}, {2.000, -0.250, -5.000}}], ");
  // The header is lines[0], so polygon v is lines[v].
  for (int v = 1; v <= 12; ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Count(lines[v], "}, {"), 4);
    // Checked both ways: the closing ending must be on the twelfth line and must be absent from
    // the eleven before it.
    EXPECT_EQ(EndsWith(lines[v], "}}]}}, "), v == 12);
    EXPECT_TRUE(EndsWith(lines[v], v == 12 ? "}}]}}, " : "}}], "));
  }
}

// The octahedron's dual for a = b = 1: six squares, then eight hexagons; only the eighth
// hexagon line closes the face list.
TEST_F(SceneFile, SquaresThenHexagonsOfTheOctahedronDual) {
  Select(7, 4, 1, 1);
  st.SceneTrailer = SceneTrailerText(false);
  OpenSceneFile(st);
  // One array serves both shapes: the squares take its first four corners, the hexagons all six.
  // The writer is given only points and a count, so they need not form real squares or hexagons.
  ScenePoint corners[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  for (int q = 1; q <= 6; ++q) WriteScenePolygon(st, corners, 4, false);
  for (int h = 1; h <= 8; ++h) WriteScenePolygon(st, corners, 6, h == 8);
  CloseSceneFile(st, win);

  std::vector<std::string> lines = CrLfLines(Read("Dôme_4-1-1_Dual.g3d"));
  ASSERT_EQ(lines.size(), 16u);
  // The 1 of the third corner becomes -1.000, but a zero stays 0.000 after the change of sign,
  // never -0.000.
  EXPECT_EQ(lines[1], "Polygon[{{1.000, 0.000, 0.000}, {0.000, 1.000, 0.000}, {0.000, 0.000, -1.000}, "
                      "{-1.000, 0.000, 0.000}}], ");
  EXPECT_EQ(lines[14], "Polygon[{{1.000, 0.000, 0.000}, {0.000, 1.000, 0.000}, {0.000, 0.000, -1.000}, "
                       "{-1.000, 0.000, 0.000}, {0.000, -1.000, 0.000}, {0.000, 0.000, 1.000}}]}}, ");
  for (int i = 1; i <= 14; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Count(lines[i], "}, {"), i <= 6 ? 3 : 5);
    EXPECT_EQ(EndsWith(lines[i], "}}]}}, "), i == 14);
  }
}

TEST_F(SceneFile, ReplacesAnEarlierFileOfTheSameName) {
  Select(6, 3, 1, 0);
  Write("Dôme_3-1-0.g3d", "old text that must go");
  Write("Dôme_4-1-0.g3d", "another dome");
  st.SceneTrailer = SceneTrailerText(false);
  OpenSceneFile(st);
  ScenePoint t[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  WriteScenePolygon(st, t, 3, true);
  CloseSceneFile(st, win);
  // Header, one face, trailer: nothing of the old text is left before or after them.
  EXPECT_EQ(CrLfLines(Read("Dôme_3-1-0.g3d")).size(), 3u);
  EXPECT_EQ(Read("Dôme_4-1-0.g3d"), "another dome");
}

TEST_F(SceneFile, NothingIsWrittenOutsideAnOpenFile) {
  Select(6, 3, 1, 0);
  ScenePoint t[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  WriteScenePolygon(st, t, 3, true);  // no file open
  // Closing with nothing open must not create a file, not even one with just a header and trailer.
  CloseSceneFile(st, win);
  EXPECT_TRUE(Names().empty());
  EXPECT_FALSE(SceneFileWritten(st));

  st.SceneTrailer = SceneTrailerText(false);
  OpenSceneFile(st);
  WriteScenePolygon(st, t, 3, true);
  CloseSceneFile(st, win);
  const std::string first = Read("Dôme_3-1-0.g3d");
  WriteScenePolygon(st, t, 3, false);  // after the close: dropped
  // A second close must neither add another trailer nor replace the finished file.
  CloseSceneFile(st, win);
  EXPECT_EQ(Read("Dôme_3-1-0.g3d"), first);
}

TEST_F(SceneFile, FinishingTheRunClosesAWholeFileAndDropsAnUnfinishedOne) {
  Select(6, 3, 1, 0);
  st.SceneTrailer = SceneTrailerText(false);
  ScenePoint t[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

  // The drawing step wrote its last face but did not close the file.
  OpenSceneFile(st);
  // The flag on this face is what makes the file whole, so that finishing may put it in place.
  WriteScenePolygon(st, t, 3, true);
  FinishSceneFile(st, win);
  EXPECT_FALSE(SceneFileOpen(st));
  EXPECT_TRUE(SceneFileWritten(st));
  const std::string whole = Read("Dôme_3-1-0.g3d");
  // The trailer is there although CloseSceneFile was never called: finishing wrote it.
  EXPECT_TRUE(EndsWith(whole, kColourTrailer + "\r\n"));

  // The drawing stopped half-way: the earlier file stays as it was.
  OpenSceneFile(st);
  WriteScenePolygon(st, t, 3, false);
  FinishSceneFile(st, win);
  EXPECT_FALSE(SceneFileOpen(st));
  // False although the earlier file is still on the disc: the answer is about the latest drawing,
  // not about whether a file of that name exists.
  EXPECT_FALSE(SceneFileWritten(st));
  EXPECT_EQ(Read("Dôme_3-1-0.g3d"), whole);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dôme_3-1-0.g3d", "Dôme_3-1-0.g3d.js"}));
}

TEST_F(SceneFile, AFileThatCannotBeWrittenIsReportedAndLeavesNoPiece) {
  Select(6, 3, 1, 0);
  st.SceneTrailer = SceneTrailerText(false);
  // A folder in the way of the file's name: the rename fails whoever runs the test.
  std::filesystem::create_directory(U8(dir + "Dôme_3-1-0.g3d"));
  OpenSceneFile(st);
  ScenePoint t[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  WriteScenePolygon(st, t, 3, true);
  CloseSceneFile(st, win);
  ASSERT_EQ(win.Messages.size(), 1u);
  // The message names the folder with its closing slash, and a lone carriage return starts its
  // last line.
  EXPECT_EQ(win.Messages[0],
            "Le fichier \"Dôme_3-1-0.g3d\" n'a pas pu être écrit dans le répertoire \"" + dir +
                "\" (répertoire protégé en écriture ou disque plein ?). Le dessin continue sans lui.\rDésolé !");
  EXPECT_FALSE(SceneFileWritten(st));
  EXPECT_FALSE(SceneFileOpen(st));
  EXPECT_EQ(Names(), std::vector<std::string>{"Dôme_3-1-0.g3d"});  // only the folder in the way

  // A folder that does not exist.
  win.Messages.clear();
  // AppDir is joined directly to the file name, hence the slash at the end.
  st.AppDir = dir + "absent/";
  OpenSceneFile(st);
  WriteScenePolygon(st, t, 3, true);
  CloseSceneFile(st, win);
  // Opening, writing and closing all run against the absent folder, yet the user is told once.
  EXPECT_EQ(win.Messages.size(), 1u);
}
