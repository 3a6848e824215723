/*
 * Encodes a picture held in memory as a 24-bit uncompressed BMP: the headers first, then the pixel
 * rows from the bottom up. The two-argument form fills a string the caller owns, so that its room
 * can serve from one picture to the next; the other form wraps it for a single use. Both header
 * writers store the low byte first, whatever the machine's own order.
 */
#include "output/bmp_file.h"

#include <cstddef>
#include <cstdint>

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
  // BMP rows fill whole groups of four bytes: a width of 5 needs 15 bytes and takes 16.
  const std::size_t row = (width * 3 + 3) / 4 * 4;
  const std::size_t pixelBytes = row * height;
  // Zeroing everything clears what a reused string held, and sets the header fields not written
  // below, compression among them.
  bytes.assign(kFileHeader + kInfoHeader + pixelBytes, '\0');
  char* const file = bytes.data();

  // BITMAPFILEHEADER, then BITMAPINFOHEADER; all numbers little-endian.
  file[0] = 'B';
  file[1] = 'M';
  Put32(file + 2, static_cast<std::uint32_t>(bytes.size()));
  Put32(file + 10, kFileHeader + kInfoHeader);
  char* const info = file + kFileHeader;
  Put32(info, kInfoHeader);
  Put32(info + 4, static_cast<std::uint32_t>(width));
  Put32(info + 8, static_cast<std::uint32_t>(height));  // positive: the bottom row first
  Put16(info + 12, 1);                                   // planes
  Put16(info + 14, 24);                                  // bits a pixel
  Put32(info + 20, static_cast<std::uint32_t>(pixelBytes));
  Put32(info + 24, static_cast<std::uint32_t>(picture.DotsPerMetreX));
  Put32(info + 28, static_cast<std::uint32_t>(picture.DotsPerMetreY));

  // Blue, green, red of each pixel; the padding stays zero.
  if (picture.Pixels.size() < width * height) return;
  char* out = info + kInfoHeader;
  for (std::size_t y = height; y-- > 0; out += row) {
    const std::uint32_t* in = picture.Pixels.data() + y * width;
    char* at = out;
    for (std::size_t x = 0; x < width; ++x, at += 3) {
      const std::uint32_t p = in[x];
      at[0] = static_cast<char>(p & 0xff);
      at[1] = static_cast<char>((p >> 8) & 0xff);
      at[2] = static_cast<char>((p >> 16) & 0xff);
    }
  }
}

std::string BmpFileBytes(const CanvasPicture& picture) {
  std::string bytes;
  BmpFileBytes(picture, bytes);
  return bytes;
}
