// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/pictures/bmp_file.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
constexpr std::size_t kFileHeader = 14, kInfoHeader = 40;

void Put16(char* at, std::uint32_t v) {
  at[0] = static_cast<char>(v & 0xff);
  at[1] = static_cast<char>((v >> 8) & 0xff);
}
void Put32(char* at, std::uint32_t v) {
  Put16(at, v & 0xffff);
  Put16(at + 2, v >> 16);
}
}  // namespace

void BmpFileBytes(const CanvasPicture& picture, std::string& bytes) {
  const std::size_t width = picture.Width > 0 ? static_cast<std::size_t>(picture.Width) : 0;
  const std::size_t height = picture.Height > 0 ? static_cast<std::size_t>(picture.Height) : 0;
  const std::size_t row = (width * 3 + 3) / 4 * 4;
  const std::size_t pixelBytes = row * height;
  // Every byte is written below, so the room kept from an earlier picture need not be
  // cleared first.
  bytes.resize(kFileHeader + kInfoHeader + pixelBytes);
  char* const file = bytes.data();

  // BITMAPFILEHEADER, then BITMAPINFOHEADER; all numbers little-endian.
  file[0] = 'B';
  file[1] = 'M';
  Put32(file + 2, static_cast<std::uint32_t>(bytes.size()));
  Put32(file + 6, 0);  // reserved
  Put32(file + 10, kFileHeader + kInfoHeader);
  char* const info = file + kFileHeader;
  Put32(info, kInfoHeader);
  Put32(info + 4, static_cast<std::uint32_t>(width));
  Put32(info + 8, static_cast<std::uint32_t>(height));  // positive: the bottom row first
  Put16(info + 12, 1);                                   // planes
  Put16(info + 14, 24);                                  // bits a pixel
  Put32(info + 16, 0);                                   // no compression
  Put32(info + 20, static_cast<std::uint32_t>(pixelBytes));
  Put32(info + 24, static_cast<std::uint32_t>(picture.DotsPerMetreX));
  Put32(info + 28, static_cast<std::uint32_t>(picture.DotsPerMetreY));
  Put32(info + 32, 0);  // colours used: none, no palette
  Put32(info + 36, 0);  // important colours: all

  // Blue, green, red of each pixel, then zeros to the end of the row. A picture without
  // all its pixels (which the canvas never gives) is written white.
  const bool whole = picture.Pixels.size() >= width * height;
  char* out = info + kInfoHeader;
  for (std::size_t y = height; y-- > 0; out += row) {
    const std::uint32_t* in = whole ? picture.Pixels.data() + y * width : nullptr;
    char* at = out;
    std::size_t x = 0;
    if (in) {
      // Four pixels at a time as three words of their twelve bytes (little-endian).
      for (; x + 4 <= width; x += 4, at += 12) {
        const std::uint32_t p0 = in[x], p1 = in[x + 1], p2 = in[x + 2], p3 = in[x + 3];
        const std::uint32_t words[3] = {(p0 & 0xffffffu) | (p1 << 24), ((p1 >> 8) & 0xffffu) | (p2 << 16),
                                        ((p2 >> 16) & 0xffu) | (p3 << 8)};
        if constexpr (std::endian::native == std::endian::little) std::memcpy(at, words, sizeof words);
        else
          for (int w = 0; w < 3; ++w) Put32(at + 4 * w, words[w]);
      }
    }
    for (; x < width; ++x, at += 3) {
      const std::uint32_t p = in ? in[x] : 0xffffffffu;
      at[0] = static_cast<char>(p & 0xff);
      at[1] = static_cast<char>((p >> 8) & 0xff);
      at[2] = static_cast<char>((p >> 16) & 0xff);
    }
    for (; at < out + row; ++at) *at = 0;
  }
}

std::string BmpFileBytes(const CanvasPicture& picture) {
  std::string bytes;
  BmpFileBytes(picture, bytes);
  return bytes;
}
