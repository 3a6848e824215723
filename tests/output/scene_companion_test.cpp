// SPDX-License-Identifier: GPL-3.0-or-later
// The companion script beside each complete scene file: its text, and when it is written.

#include <filesystem>
#include <string>
#include <vector>

#include "output/scene/scene_companion.h"
#include "output/scene/scene_file.h"
#include "output_folder.h"
#include "support/file_size_limit.h"

namespace {
using SceneCompanion = OutputFolder;

const std::string kNotWritten =
    "Le fichier \"Dôme_3-1-0.g3d.js\" n'a pas pu être écrit dans le répertoire \"";

// One small scene of step 6 through the scene file's own writer.
void WriteOneScene(DomeState& st, Window& win) {
  st.SceneTrailer = SceneTrailerText(false);
  OpenSceneFile(st);
  ScenePoint t[3] = {{0, 0, 0}, {1, 0.5, 0}, {0, 1, -0.25}};
  WriteScenePolygon(st, t, 3, true);
  CloseSceneFile(st, win);
}
}  // namespace

TEST(SceneCompanionText, EscapesAndOneScriptLinePerSceneLine) {
  EXPECT_EQ(SceneCompanionName("Dôme_5-3-1.g3d"), "Dôme_5-3-1.g3d.js");
  struct Case {
    const char* name;
    std::string text;
    std::string literal;  // what stands between the quotes of the second argument
  } cases[] = {
      {"plain lines", "Graphics3D[{\r\nPolygon[{{0.500, -1.000, 2.000}}]}}, \r\n",
       "Graphics3D[{\\r\\n\\\r\nPolygon[{{0.500, -1.000, 2.000}}]}}, \\r\\n\\\r\n"},
      {"quote and backslash", "a\"b\\c", "a\\\"b\\\\c"},
      {"control characters", std::string("x\ty\0z", 5), "x\\u0009y\\u0000z"},
      {"letters beyond ASCII", "Dôme € 𝄞", "D\\u00f4me \\u20ac \\ud834\\udd1e"},
      {"a byte that is not UTF-8", "a\xe9z", "a\\u00e9z"},
      {"a lone line feed", "a\nb", "a\\n\\\r\nb"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SceneCompanionText("Dôme_5-3-1.g3d", c.text),
              "// Orbelo: the scene file named below, for its viewer page opened from the disc.\r\n"
              "OrbeloSceneFile(\"D\\u00f4me_5-3-1.g3d\", \"" +
                  c.literal + "\");\r\n");
  }
}

TEST_F(SceneCompanion, ALongTextKeepsEveryLetterAcrossItsPieces) {
  // Several hundred kilobytes, with letters of two, three and four bytes on every line,
  // so that the long text is made in many pieces and some letter stands near each cut.
  std::string text, literal;
  for (int i = 0; i < 20000; ++i) {
    const std::string number = std::to_string(i);
    text += "Polygon[{{" + number + "}}] \xc3\xb4\xe2\x82\xac\xf0\x9d\x84\x9e\"\r\n";
    literal += "Polygon[{{" + number + "}}] \\u00f4\\u20ac\\ud834\\udd1e\\\"\\r\\n\\\r\n";
  }
  const std::string script =
      "// Orbelo: the scene file named below, for its viewer page opened from the disc.\r\n"
      "OrbeloSceneFile(\"D\\u00f4me_5-3-1.g3d\", \"" +
      literal + "\");\r\n";
  EXPECT_EQ(SceneCompanionText("Dôme_5-3-1.g3d", text), script);
  // The file is written as it is made, and ends the same.
  st.Scene.FileBase = "Dôme_5-3-1";
  st.Scene.Text = text;
  ASSERT_TRUE(WriteSceneCompanion(st, win));
  EXPECT_EQ(Read("Dôme_5-3-1.g3d.js"), script);
  EXPECT_EQ(Names(), std::vector<std::string>{"Dôme_5-3-1.g3d.js"});
}

TEST_F(SceneCompanion, WrittenBesideTheSceneFileOnceItIsComplete) {
  Select(6, 3, 1, 0);
  WriteOneScene(st, win);
  ASSERT_TRUE(SceneFileWritten(st));
  EXPECT_TRUE(win.Messages.empty());
  EXPECT_EQ(Read("Dôme_3-1-0.g3d.js"), SceneCompanionText("Dôme_3-1-0.g3d", Read("Dôme_3-1-0.g3d")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dôme_3-1-0.g3d", "Dôme_3-1-0.g3d.js"}));

  // A drawing that stops half-way leaves the file and its companion as they were.
  const std::string companion = Read("Dôme_3-1-0.g3d.js");
  OpenSceneFile(st);
  ScenePoint t[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
  WriteScenePolygon(st, t, 3, false);
  FinishSceneFile(st, win);
  EXPECT_EQ(Read("Dôme_3-1-0.g3d.js"), companion);

  // A scene file that cannot be put in place keeps its earlier companion with it.
  std::filesystem::remove(U8(dir + "Dôme_3-1-0.g3d"));
  std::filesystem::create_directory(U8(dir + "Dôme_3-1-0.g3d"));
  WriteOneScene(st, win);
  EXPECT_FALSE(SceneFileWritten(st));
  EXPECT_EQ(win.Messages.size(), 1u);
  EXPECT_EQ(Read("Dôme_3-1-0.g3d.js"), companion);
}

TEST_F(SceneCompanion, ACompanionThatCannotBeWrittenIsReportedAndNoStaleOneStays) {
  Select(6, 3, 1, 0);
  // The size of this scene file, written once.
  WriteOneScene(st, win);
  ASSERT_TRUE(SceneFileWritten(st));
  const auto sceneBytes = std::filesystem::file_size(U8(dir + "Dôme_3-1-0.g3d"));
  // The companion of an earlier scene, and a disc that takes the scene file but not its
  // companion (the scene's text and more).
  Write("Dôme_3-1-0.g3d.js", "OrbeloSceneFile(\"D\\u00f4me_3-1-0.g3d\", \"an older scene\");\r\n");
  {
    FileSizeLimit full(sceneBytes);
    WriteOneScene(st, win);
  }

  // The scene file is in place and the drawing goes on, with the message.
  EXPECT_TRUE(SceneFileWritten(st));
  ASSERT_EQ(win.Messages.size(), 1u);
  EXPECT_EQ(win.Messages[0], kNotWritten + dir +
                                 "\" (répertoire protégé en écriture ou disque plein ?). Le dessin continue sans lui.\r"
                                 "Désolé !");
  EXPECT_FALSE(Exists("Dôme_3-1-0.g3d.js"));
  EXPECT_TRUE(Exists("Dôme_3-1-0.g3d"));
}

namespace {
// A mover that stops after a number of moves, as a program killed between two renames
// would: the later moves do nothing.
class StoppingMover : public FileMover {
 public:
  explicit StoppingMover(int moves) : left_(moves) {}
  bool Place(const std::string& temporary, const std::string& path, Flush flush) noexcept override {
    return left_-- > 0 && FileMover::Place(temporary, path, flush);
  }
  bool Move(const std::string& from, const std::string& to) noexcept override {
    return left_-- > 0 && FileMover::Move(from, to);
  }

 private:
  int left_;
};
}  // namespace

// The page opened from the disc shows the companion: wherever the program stops while it
// puts a new scene file and its companion in place, a companion beside the scene file is
// that scene file's own, never the earlier scene's.
TEST_F(SceneCompanion, AProgramStoppedBetweenAnyTwoMovesNeverLeavesAnotherScenesCompanion) {
  const std::string older = "Graphics3D[{ancienne}]\r\n", newer = "Graphics3D[{nouvelle}]\r\n";
  bool sawOnlyTheOld = false, sawNoCompanion = false, sawBothNew = false;
  for (int moves = 0; moves <= 4; ++moves) {
    SCOPED_TRACE("stopped after " + std::to_string(moves) + " moves");
    Write("Dôme_3-1-0.g3d", older);
    Write("Dôme_3-1-0.g3d.js", SceneCompanionText("Dôme_3-1-0.g3d", older));
    st.Scene.FileBase = "Dôme_3-1-0";
    st.Scene.Text = newer;
    {
      SceneCompanionWriter companion(st);
      ReplacingFile scene(dir + "Dôme_3-1-0.g3d");
      ASSERT_TRUE(scene.Write(newer) && scene.Complete());
      StoppingMover mover(moves);
      PlaceSceneFile(st, win, scene, companion, mover);
    }
    const std::string sceneFile = Read("Dôme_3-1-0.g3d");
    ASSERT_TRUE(sceneFile == older || sceneFile == newer) << "the scene file is always whole";
    if (Exists("Dôme_3-1-0.g3d.js")) {
      EXPECT_EQ(Read("Dôme_3-1-0.g3d.js"), SceneCompanionText("Dôme_3-1-0.g3d", sceneFile));
      (sceneFile == older ? sawOnlyTheOld : sawBothNew) = true;
    } else {
      sawNoCompanion = true;
    }
    // What the stop left under a temporary name goes at the next start.
    RemoveStaleTemporaries(dir);
    EXPECT_EQ(Names().size(), Exists("Dôme_3-1-0.g3d.js") ? 2u : 1u);
  }
  // Every state between the two was met: the steps are all there.
  EXPECT_TRUE(sawOnlyTheOld);
  EXPECT_TRUE(sawNoCompanion);
  EXPECT_TRUE(sawBothNew);
}
