// SPDX-License-Identifier: GPL-3.0-or-later
// What the domes of steps 6 and 7 write into the scene file, hidden faces included.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "output/dome_files.h"
#include "output/scene/scene_file.h"
#include "render/dome.h"
#include "render/dome_test_state.h"
#include "render/dual_dome.h"
#include "support/fake_canvas.h"
#include "support/fake_window.h"

namespace {

struct SceneCase {
  const char* Name;
  int N, A, B, Step;
  int Polygons;     // lines between header and trailer
  int Corners;      // corners of each line, 0 when they differ
};

class DomeScene : public ::testing::TestWithParam<SceneCase> {
 protected:
  std::filesystem::path folder;
  void SetUp() override {
    // A folder of this test's own: the tests of one dome run side by side under CTest.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder = std::filesystem::temp_directory_path() /
             ("orbelo-dome-scene-" + std::string(GetParam().Name) + "-" + std::to_string(std::hash<std::string>()(test)) +
              "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
};

std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::vector<std::string> lines;
  const std::string text = all.str();
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) { lines.push_back(text.substr(at)); break; }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

int Count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// One line for every triangle processed (or every dual face), in drawing order, whether
// it faces the viewer or not; only the last ends the face list.
TEST_P(DomeScene, OneLinePerFaceHiddenOnesIncluded) {
  const SceneCase& c = GetParam();
  DomeState st;
  FakeWindow win;
  DomeFiles files(st, win);
  BuildDome(st, win, c.N, c.A, c.B, true);
  st.AppDir = folder.string() + "/";
  SelectStep(st, c.Step);
  st.Drawing.Files.Scene = true;
  st.SceneTrailer = SceneTrailerText(false);
  OpenSceneFile(st);
  FakeCanvas canvas;
  if (c.Step == 6) {
    DrawDome(st, canvas, win, files, PassKind::Shaded);
  } else {
    DrawDome(st, canvas, win, files, PassKind::WireFrame);
    DrawDualDome(st, canvas, win, files);
  }
  EXPECT_TRUE(win.Messages.empty());
  const auto lines = Lines(folder / (DomeFileBase(st) + ".g3d"));
  ASSERT_EQ(static_cast<int>(lines.size()), c.Polygons + 2);
  EXPECT_EQ(lines.front(), "Graphics3D[{EdgeForm[GrayLevel[0]], EdgeForm[AbsoluteThickness[1.]], {");
  EXPECT_EQ(lines.back(), SceneTrailerText(false));
  const double r = st.Circumradius;
  for (int i = 1; i <= c.Polygons; ++i) {
    SCOPED_TRACE(i);
    const std::string& line = lines[i];
    ASSERT_EQ(line.rfind("Polygon[{{", 0), 0u);
    const bool last = i == c.Polygons;
    const std::string ending = last ? "}}]}}, " : "}}], ";
    EXPECT_EQ(line.substr(line.size() - ending.size()), ending);
    if (c.Corners > 0) {
      EXPECT_EQ(Count(line, "}, {") + 1, c.Corners);
    }
    // Every corner is a point of the sphere (three decimals).
    std::string body = line.substr(10, line.size() - 10 - ending.size());
    for (char& ch : body)
      if (ch == '{' || ch == '}' || ch == ',') ch = ' ';
    std::istringstream numbers(body);
    double x, y, z;
    while (numbers >> x >> y >> z) EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), r, 0.003);
  }
}

INSTANTIATE_TEST_SUITE_P(Domes, DomeScene,
                         ::testing::Values(
                             // the tetrahedron's own four faces
                             SceneCase{"tetra_1_0", 3, 1, 0, 6, 4, 3},
                             // 8 faces × 18 entries: 144 lines for 32 distinct triangles
                             SceneCase{"octa_2_0", 4, 2, 0, 6, 144, 3},
                             SceneCase{"icosa_3_1", 5, 3, 1, 6, 20 * 36, 3},
                             // the dodecahedron's twelve pentagons
                             SceneCase{"dodeca", 5, 1, 0, 7, 12, 5},
                             // six squares, then eight hexagons
                             SceneCase{"octa_1_1_dual", 4, 1, 1, 7, 14, 0},
                             SceneCase{"icosa_2_0_dual", 5, 2, 0, 7, 72, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The mode-1 pass never writes to the scene file, even with step 6 selected too.
TEST(DomeSceneFile, WireFramePassWritesNothing) {
  DomeState st;
  FakeWindow win;
  DomeFiles files(st, win);
  BuildDome(st, win, 4, 2, 0, true);
  const auto folder = std::filesystem::temp_directory_path() / "orbelo-dome-scene-wire";
  std::filesystem::create_directories(folder);
  st.AppDir = folder.string() + "/";
  for (int k = 1; k <= 7; ++k) st.StepOn(k) = 1;
  st.AllSteps = 1;
  st.RunPause = 0;  // a scroll bar moved after "Etapes 1 à 7"
  st.Drawing.Files.Scene = true;
  OpenSceneFile(st);
  FakeCanvas canvas;
  DrawDome(st, canvas, win, files, PassKind::WireFrame);
  EXPECT_TRUE(SceneFileOpen(st));
  EXPECT_EQ(Count(st.Scene.Text, "Polygon["), 0);
  DrawDome(st, canvas, win, files, PassKind::Shaded);
  EXPECT_FALSE(SceneFileOpen(st));
  std::filesystem::remove_all(folder);
}

}  // namespace
