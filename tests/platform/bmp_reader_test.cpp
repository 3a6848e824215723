// SPDX-License-Identifier: GPL-3.0-or-later
// The BMP bytes of pictures of many widths read back by an outside reader, Qt's own BMP
// reader: every pixel as it was given, and the end of each row padded with zeros.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <random>
#include <string>

#include "output/pictures/bmp_file.h"

namespace {

CanvasPicture RandomPicture(int width, int height, std::mt19937& random) {
  CanvasPicture p;
  p.Width = width;
  p.Height = height;
  p.DotsPerMetreX = p.DotsPerMetreY = 3780;
  p.Pixels.resize(static_cast<std::size_t>(width) * height);
  for (std::uint32_t& pixel : p.Pixels) pixel = 0xff000000u | (random() & 0xffffffu);
  return p;
}

TEST(BmpReader, EveryPixelOfEveryWidthReadsBack) {
  std::mt19937 random(20261220);
  for (const auto& [width, height] : {std::pair{1, 1}, {2, 3}, {3, 2}, {4, 5}, {5, 4}, {6, 1}, {7, 3}, {8, 2},
                                      {13, 5}, {16, 4}, {17, 3}, {31, 2}, {37, 7}, {633, 481}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const CanvasPicture picture = RandomPicture(width, height, random);
    const std::string bytes = BmpFileBytes(picture);
    QImage read;
    ASSERT_TRUE(read.loadFromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), "BMP"));
    ASSERT_EQ(read.width(), width);
    ASSERT_EQ(read.height(), height);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        wrong += (read.pixel(x, y) & 0xffffffu) != (picture.Pixels[static_cast<std::size_t>(y) * width + x] & 0xffffffu);
    EXPECT_EQ(wrong, 0);
    // The padding of each row, after its pixels.
    const std::size_t row = (3 * static_cast<std::size_t>(width) + 3) / 4 * 4;
    for (int y = 0; y < height; ++y)
      for (std::size_t k = 3 * static_cast<std::size_t>(width); k < row; ++k)
        EXPECT_EQ(bytes[54 + y * row + k], '\0') << y << " " << k;
  }
}

}  // namespace
