// SPDX-License-Identifier: GPL-3.0-or-later
// The files of a whole drawing: the program started on the fake window with a temporary
// folder as its own, the user's clicks, and what the folder holds afterwards.

#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "output/scene/scene_file.h"
#include "output_folder.h"

namespace {
// Drives the started program through its window and checks the files each drawing leaves behind.
// Tests click the output items they want, then Draw enters the three numbers, picks a step and
// presses cmdGo; the files are read straight after, so they must be in place when that click
// returns. Scene files go through Corners and ExpectPolygonLines, while picture and frame tests
// compare the folder's list of names. Checked items and written files outlast a drawing, so tests
// that draw several times reset them where an old one would spoil the next check.
class ProgramInFolder : public OutputFolder {
 protected:
  void SetUp() override {
    OutputFolder::SetUp();
    ASSERT_TRUE(StartUp(st, win, canvas));
    // The tests count messages from here, so those of the start-up are left out.
    win.Messages.clear();
  }
  void Draw(const std::string& menuStep, int n, int a, int b) {
    win.Type("txtN", std::to_string(n));
    win.Type("txta", std::to_string(a));
    win.Type("txtb", std::to_string(b));
    win.Click(menuStep);
    win.Click("cmdGo");
  }
  // The corners of one polygon line, as numbers.
  static std::vector<std::array<double, 3>> Corners(const std::string& line) {
    std::vector<std::array<double, 3>> corners;
    std::size_t at = line.find("{{");
    // Here at is the brace opening a corner. The first corner has the list's brace before it, so
    // two characters are skipped; later ones need only one. A line without "{{" gives an empty
    // list.
    while (at != std::string::npos && at < line.size()) {
      std::array<double, 3> c{};
      const char* p = line.c_str() + at + (line[at + 1] == '{' ? 2 : 1);
      char* end = nullptr;
      for (int k = 0; k < 3; ++k) {
        c[k] = std::strtod(p, &end);
        p = end + (k < 2 ? 2 : 0);  // ", "
      }
      corners.push_back(c);
      std::size_t next = line.find("}, {", static_cast<std::size_t>(p - line.c_str()));
      // Three characters on from "}, {" is the next corner's own brace. After the last corner the
      // text goes on with "}}", nothing matches, and the loop ends.
      at = next == std::string::npos ? next : next + 3;
    }
    return corners;
  }
  static bool EndsWith(const std::string& text, const std::string& end) {
    // The size is compared first, since the subtraction would wrap round for a text shorter than
    // its ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  }
  // Every polygon line of the file: its corner counts, and the line closing the face list.
  void ExpectPolygonLines(const std::vector<std::string>& lines, const std::vector<int>& cornerCounts) {
    // The two extra lines are the head and the trailer: four faces make six lines, with polygon i
    // at lines[i + 1].
    ASSERT_EQ(lines.size(), cornerCounts.size() + 2);
    EXPECT_EQ(lines.front(), "Graphics3D[{EdgeForm[GrayLevel[0]], EdgeForm[AbsoluteThickness[1.]], {");
    for (std::size_t i = 0; i < cornerCounts.size(); ++i) {
      SCOPED_TRACE(i + 1);
      const std::string& line = lines[i + 1];
      EXPECT_EQ(line.rfind("Polygon[{{", 0), 0u);
      const bool last = i + 1 == cornerCounts.size();
      EXPECT_TRUE(EndsWith(line, last ? "}}]}}, " : "}}], ")) << line;
      auto corners = Corners(line);
      ASSERT_EQ(static_cast<int>(corners.size()), cornerCounts[i]) << line;
      for (const auto& c : corners) {
        // Every corner lies on the circumscribed sphere, to the file's thousandths.
        EXPECT_NEAR(std::hypot(c[0], c[1], c[2]), st.Circumradius, 0.003) << line;
      }
    }
  }

  SavingCanvas canvas;
  // Declared after canvas because members are built in order and this one is given canvas. No test
  // calls it by name; they act through win.
  Form1Rules rules{st, win, canvas};
};
}  // namespace

TEST_F(ProgramInFolder, TetrahedronAsStepSix) {
  win.Click("mnuG3DCouleur");
  Draw("mnuE6", 3, 1, 0);
  std::vector<std::string> lines = CrLfLines(Read("Dôme_3-1-0.g3d"));
  ExpectPolygonLines(lines, {3, 3, 3, 3});
  EXPECT_EQ(lines.back(), SceneTrailerText(false));
  // The four faces share the tetrahedron's four vertices.
  std::set<std::array<double, 3>> vertices;
  for (int i = 1; i <= 4; ++i)
    for (const auto& c : Corners(lines[i])) vertices.insert(c);
  // The comparison is exact: the twelve corners read shrink to four only if a shared vertex is
  // written with the same digits in every face.
  EXPECT_EQ(vertices.size(), 4u);

  // The page was not there: it is put back and names the new file; the hint is shown once.
  const std::string page = Read("Orbelo.htm");
  EXPECT_NE(page.find("               <PARAM NAME=\"INPUT_FILE\" VALUE=\"Dôme_3-1-0.g3d\">\r\n"), std::string::npos);
  EXPECT_NE(page.find("               <PARAM NAME=\"codeBase\" VALUE=\"" + dir + "\">\r\n"), std::string::npos);
  EXPECT_EQ(Read("Orbelo_bak.htm"), page);
  ASSERT_EQ(win.Messages.size(), 1u);
  EXPECT_NE(win.Messages[0].find(dir), std::string::npos);
  win.Click("cmdGo");
  EXPECT_EQ(win.Messages.size(), 1u);
}

TEST_F(ProgramInFolder, PentagonsOfTheIcosahedronDual) {
  win.Click("mnuG3DOmbre");
  Draw("mnuE7", 5, 1, 0);
  std::vector<std::string> lines = CrLfLines(Read("Dôme_5-1-0_Dual.g3d"));
  // With a = 1 and b = 0 the icosahedron keeps its 20 faces and 30 edges, so it has 30 − 20 + 2 =
  // 12 vertices, each giving the dual a pentagon.
  ExpectPolygonLines(lines, std::vector<int>(12, 5));
  EXPECT_EQ(lines.back(), SceneTrailerText(true));
}

TEST_F(ProgramInFolder, SquaresThenHexagonsOfTheOctahedronDual) {
  win.Click("mnuG3DCouleur");
  Draw("mnuE7", 4, 1, 1);
  // T = 1 + 1 + 1 = 3 gives 24 faces and 36 edges, hence 36 − 24 + 2 = 14 dual polygons: 6 squares
  // at the octahedron's vertices and 8 hexagons. The order matters, as counts are matched line by
  // line.
  std::vector<int> counts(6, 4);
  counts.insert(counts.end(), 8, 6);
  ExpectPolygonLines(CrLfLines(Read("Dôme_4-1-1_Dual.g3d")), counts);
}

TEST_F(ProgramInFolder, NoSceneFileWithoutItsConditions) {
  struct Case {
    const char* name;
    const char* item;  // the scene item checked, or none
    const char* step;
  } cases[] = {
      {"no item checked", nullptr, "mnuE6"},
      {"step 1", "mnuG3DOmbre", "mnuE1"},
      {"step 2", "mnuG3DCouleur", "mnuE2"},
      {"step 3", "mnuG3DOmbre", "mnuE3"},
      {"step 4", "mnuG3DCouleur", "mnuE4"},
      {"step 5", "mnuG3DCouleur", "mnuE5"},
      {"all steps", "mnuG3DCouleur", "mnuE1a7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one window, and clicking a checked shade item unchecks it. Both items are
    // therefore cleared directly before the case clicks its own.
    win.SetChecked("mnuG3DCouleur", false);
    win.SetChecked("mnuG3DOmbre", false);
    if (c.item) win.Click(c.item);
    Draw(c.step, 3, 1, 0);
    // The whole folder must stay empty, so a page written without its scene would fail too.
    EXPECT_TRUE(Names().empty());
  }
}

TEST_F(ProgramInFolder, TheShadeItemAfterTheColourItemReplacesTheTrailer) {
  win.Click("mnuG3DCouleur");
  win.Click("mnuG3DOmbre");
  EXPECT_FALSE(win.Checked("mnuG3DCouleur"));
  Draw("mnuE6", 3, 1, 0);
  EXPECT_EQ(CrLfLines(Read("Dôme_3-1-0.g3d")).back(), SceneTrailerText(true));
  // Unchecking it stops the writing and keeps its trailer.
  win.Click("mnuG3DOmbre");
  EXPECT_EQ(st.SceneTrailer, SceneTrailerText(true));
  // The file of the first drawing has to go, or its presence would hide whether the second one
  // wrote anything.
  std::filesystem::remove(U8(dir + "Dôme_3-1-0.g3d"));
  win.Click("cmdGo");
  EXPECT_FALSE(Exists("Dôme_3-1-0.g3d"));
}

TEST_F(ProgramInFolder, DomePictureOfStepSixAndOnlyTheDualInTheAllStepsMode) {
  win.Click("mnuBmp");
  Draw("mnuE6", 3, 2, 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"Dôme_3-2-0.bmp"});
  // mnuBmp stays checked for the second drawing; removing the first picture lets the next list
  // show only what the all-steps mode writes.
  std::filesystem::remove(U8(dir + "Dôme_3-2-0.bmp"));
  Draw("mnuE1a7", 3, 2, 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"Dôme_3-2-0_Dual.bmp"});
  EXPECT_TRUE(win.Messages.empty());
}

TEST_F(ProgramInFolder, ThirtySixFramesForStepSixAndForStepSeven) {
  win.Press("cmdGo", MouseButton::Right);  // the animation mode
  ASSERT_EQ(st.GifMode, 1);
  struct Case {
    const char* step;
    const char* prefix;
  } cases[] = {{"mnuE6", "GéoWik"}, {"mnuE7", "GéoDualWik"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    // The list below is compared with the whole folder, so the frames of the case before are
    // removed first.
    for (const std::string& name : Names()) std::filesystem::remove(U8(dir + name));
    Draw(c.step, 3, 2, 0);
    std::vector<std::string> expected;
    // Odd numbers from 1 to 71 make (71 − 1) / 2 + 1 = 36 names. Padding to three digits, as in
    // 001 and 071, keeps them in sorted order, and digits has room for just those and the closing
    // zero.
    for (int k = 1; k <= 71; k += 2) {
      char digits[4];
      std::snprintf(digits, sizeof digits, "%03d", k);
      expected.push_back(c.prefix + std::string(digits) + ".bmp");
    }
    EXPECT_EQ(Names(), expected);
  }
}
