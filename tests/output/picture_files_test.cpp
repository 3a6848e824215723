// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "output/pictures/picture_files.h"
#include "output_folder.h"

namespace {
// Drives the saving of dome pictures and animation frames with a canvas that writes a few real
// bytes, then judges the result by the folder's contents and the window's messages. The dome
// settings give the picture its name, while frames take a prefix and a number. The canvas can be
// told to fail, which shows what happens to an earlier picture.
class PictureFiles : public OutputFolder {
 protected:
  // Hides the four-argument Select of the base class; the fixed 3, 2, 0 is the "3-2-0" in the
  // expected names.
  void Select(std::initializer_list<int> steps) {
    for (int k = 1; k <= 7; ++k) st.StepOn(k) = 0;
    for (int k : steps) st.StepOn(k) = 1;
    st.FacesPerVertex = 3;
    st.LatticeA = 2;
    st.LatticeB = 0;
  }
  SavingCanvas canvas;
};
}  // namespace

TEST_F(PictureFiles, DomePictureIsNamedAfterTheDome) {
  Select({6});
  SaveDomeBmp(st, canvas, win);
  EXPECT_EQ(Names(), std::vector<std::string>{"Dôme_3-2-0.bmp"});
  EXPECT_EQ(Read("Dôme_3-2-0.bmp"), "BM picture");

  Select({1, 2, 3, 4, 5, 6, 7});  // all steps: the dual's name
  SaveDomeBmp(st, canvas, win);
  EXPECT_TRUE(Exists("Dôme_3-2-0_Dual.bmp"));
  EXPECT_TRUE(win.Messages.empty());
}

TEST_F(PictureFiles, ThirtySixFramesNumberedOneToSeventyOne) {
  for (const std::string prefix : {"GéoWik", "GéoDualWik"}) {
    // Steps of 2 from 1 give 1, 3, ... 71; the next, 73, passes the bound. That is 36 frames per
    // prefix, 72 files in all.
    for (double k = 1; k <= 71.9; k += 2) SaveAnimationFrame(st, canvas, win, prefix, k);
  }
  std::vector<std::string> expected;
  for (const std::string prefix : {"GéoDualWik", "GéoWik"}) {
    for (int k = 1; k <= 71; k += 2) {
      // Three digits and the closing null fill the four bytes.
      char digits[4];
      std::snprintf(digits, sizeof digits, "%03d", k);
      expected.push_back(prefix + digits + ".bmp");
    }
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(expected.size(), 72u);
  EXPECT_TRUE(Exists("GéoWik001.bmp"));
  EXPECT_TRUE(Exists("GéoDualWik071.bmp"));
}

TEST_F(PictureFiles, AFailedSaveIsReportedOnceAndLeavesNothing) {
  Select({6});
  Write("Dôme_3-2-0.bmp", "the earlier picture");
  // The canvas now returns false before it creates any file.
  canvas.SaveSucceeds = false;
  SaveDomeBmp(st, canvas, win);
  ASSERT_EQ(win.Messages.size(), 1u);
  EXPECT_NE(win.Messages[0].find("\"Dôme_3-2-0.bmp\""), std::string::npos);
  EXPECT_EQ(Read("Dôme_3-2-0.bmp"), "the earlier picture");

  // A whole frame sequence that fails tells it once, and again for the next sequence.
  win.Messages.clear();
  for (double k = 1; k <= 71.9; k += 2) SaveAnimationFrame(st, canvas, win, "GéoWik", k);
  EXPECT_EQ(win.Messages.size(), 1u);
  for (double k = 1; k <= 71.9; k += 2) SaveAnimationFrame(st, canvas, win, "GéoDualWik", k);
  // The messages were not cleared between the sequences, so 2 means one for each.
  EXPECT_EQ(win.Messages.size(), 2u);
  EXPECT_EQ(Names(), std::vector<std::string>{"Dôme_3-2-0.bmp"});
}

TEST_F(PictureFiles, TheCanvasWritesUnderATemporaryName) {
  Select({6});
  SaveDomeBmp(st, canvas, win);
  ASSERT_EQ(canvas.Count(CanvasOp::Save), 1);
  const std::string saved = canvas.Ops.back().Text;
  EXPECT_NE(saved, dir + "Dôme_3-2-0.bmp");
  EXPECT_EQ(saved.substr(0, dir.size()), dir);  // in the same folder, for the rename
  EXPECT_EQ(saved.substr(saved.size() - 4), ".bmp");
}
