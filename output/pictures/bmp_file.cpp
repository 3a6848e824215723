// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/pictures/bmp_file.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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
#if defined(__x86_64__) && defined(__GNUC__)
// Pixels x.. of a row, four at a time by one byte shuffle, while a whole 16-byte store
// stays inside the row: the four bytes beyond the twelve are written again after.
__attribute__((target("ssse3"))) std::size_t ShuffledRow(const std::uint32_t* in, char* at, std::size_t width,
                                                         std::size_t row) {
  const __m128i order = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  std::size_t x = 0;
  for (; x + 4 <= width && 3 * (x + 4) + 4 <= row; x += 4, at += 12) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_shuffle_epi8(four, order));
  }
  return x;
}

bool CanShuffle() {
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  return ssse3;
}
#else
std::size_t ShuffledRow(const std::uint32_t*, char*, std::size_t, std::size_t) { return 0; }
bool CanShuffle() { return false; }
#endif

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
  const bool shuffle = CanShuffle();
  char* out = info + kInfoHeader;
  for (std::size_t y = height; y-- > 0; out += row) {
    const std::uint32_t* in = whole ? picture.Pixels.data() + y * width : nullptr;
    char* at = out;
    std::size_t x = 0;
    if (in && shuffle) {
      x = ShuffledRow(in, at, width, row);
      at += 3 * x;
    }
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
