// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of a sequence as BMP files written away from the drawing: the bytes of the
// format, one file a frame under its own name, one message for a sequence that cannot be
// written, and nothing more once the program is ending.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/files.h"
#include "output/pictures/bmp_file.h"
#include "output/dome_files.h"
#include "output_folder.h"

namespace {
// A canvas that hands over a copy of its pixels, as the real one does.
class PixelCanvas : public SavingCanvas {
 public:
  CanvasPicture Picture;
  bool CopyPicture(CanvasPicture& picture) override {
    picture = Picture;
    return true;
  }
};

// Three by two: red, green, blue above white, black and 0x123456.
CanvasPicture SmallPicture() {
  CanvasPicture p;
  p.Width = 3;
  p.Height = 2;
  p.DotsPerMetreX = 3780;
  p.DotsPerMetreY = 2835;
  p.Pixels = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff, 0xff000000, 0xff123456};
  return p;
}

// Written by hand from the format: file header, information header, then the bottom row
// first, blue-green-red, each row padded to 12 bytes.
const std::string kSmallBmp = std::string(
    "BM" "\x4e\0\0\0" "\0\0\0\0" "\x36\0\0\0"
    "\x28\0\0\0" "\x03\0\0\0" "\x02\0\0\0" "\x01\0" "\x18\0" "\0\0\0\0" "\x18\0\0\0"
    "\xc4\x0e\0\0" "\x13\x0b\0\0" "\0\0\0\0" "\0\0\0\0"
    "\xff\xff\xff" "\0\0\0" "\x56\x34\x12" "\0\0\0"
    "\0\0\xff" "\0\xff\0" "\xff\0\0" "\0\0\0", 78);

// «GéoWik001.bmp» … up to the frame of `last` degrees, in the folder's sorted order.
std::vector<std::string> FrameNames(const std::string& prefix, int last = 71) {
  std::vector<std::string> names;
  for (int k = 1; k <= last; k += 2) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", k);
    names.push_back(prefix + digits + ".bmp");
  }
  return names;
}

class FrameFilesTest : public OutputFolder {
 protected:
  void SetUp() override {
    OutputFolder::SetUp();
    canvas.Picture = SmallPicture();
  }
  void Sequence(DomeFiles& files, DomeShape shape) {
    for (int k = 1; k <= 71; k += 2) files.SaveFrame(canvas, shape, k);
    files.EndFrames();
  }
  PixelCanvas canvas;
};
}  // namespace

TEST(BmpFile, ASmallPictureByteForByte) {
  EXPECT_EQ(BmpFileBytes(SmallPicture()), kSmallBmp);
  // Widths of every padding: the file size is the headers and the padded rows.
  for (int width = 1; width <= 4; ++width) {
    CanvasPicture p;
    p.Width = width;
    p.Height = 3;
    p.Pixels.assign(static_cast<std::size_t>(3 * width), 0xff808080);
    const std::size_t row = static_cast<std::size_t>((3 * width + 3) / 4 * 4);
    EXPECT_EQ(BmpFileBytes(p).size(), 54 + 3 * row) << width;
  }
}

TEST_F(FrameFilesTest, ThirtySixFramesEachWholeUnderItsName) {
  Write("GéoWik001.bmp", "an earlier frame");
  {
    DomeFiles files(st, win);
    Sequence(files, DomeShape::Normal);
    // Everything is in place when the sequence returns.
    std::vector<std::string> expected = FrameNames("GéoWik");
    EXPECT_EQ(Names(), expected);
    for (const std::string& name : expected) {
      SCOPED_TRACE(name);
      EXPECT_EQ(Read(name), kSmallBmp);
    }
    Sequence(files, DomeShape::Dual);
  }
  EXPECT_EQ(Names().size(), 72u);
  EXPECT_EQ(Read("GéoDualWik071.bmp"), kSmallBmp);
  EXPECT_TRUE(win.Messages.empty());
}

TEST_F(FrameFilesTest, AFolderThatCannotTakeThemIsToldOnceASequence) {
  Write("Orbelo", "a file where the folder should be");
  st.AppDir = dir + "Orbelo/";
  DomeFiles files(st, win);
  Sequence(files, DomeShape::Normal);
  ASSERT_EQ(win.Messages.size(), 1u);
  EXPECT_NE(win.Messages[0].find("\"GéoWik001.bmp\""), std::string::npos);
  Sequence(files, DomeShape::Dual);
  ASSERT_EQ(win.Messages.size(), 2u);
  EXPECT_NE(win.Messages[1].find("\"GéoDualWik001.bmp\""), std::string::npos);
  EXPECT_EQ(Names(), std::vector<std::string>{"Orbelo"});
}

TEST_F(FrameFilesTest, NoFrameAppearsOnceTheProgramIsEnding) {
  DomeFiles files(st, win);
  for (int k = 1; k <= 19; k += 2) files.SaveFrame(canvas, DomeShape::Normal, k);
  win.QuitCalled = true;
  for (int k = 21; k <= 71; k += 2) files.SaveFrame(canvas, DomeShape::Normal, k);
  files.EndFrames();
  // The frames put in place before the end stay whole; the rest never appear, not even
  // under their temporary names.
  const std::vector<std::string> before = FrameNames("GéoWik", 19);
  for (const std::string& name : Names()) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsTemporaryName(name));
    EXPECT_NE(std::find(before.begin(), before.end(), name), before.end());
    EXPECT_EQ(Read(name), kSmallBmp);
  }
  EXPECT_TRUE(win.Messages.empty());
}
