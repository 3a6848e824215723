#pragma once
// Animated GIF files made of pictures: the palette comes from libimagequant, the encoding
// from giflib. Plain pictures in, bytes or a file out; no window.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/canvas.h"

// One picture: 8-bit red, green, blue and alpha per pixel, rows from the top.
struct RgbaPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Bytes;  // Width · Height · 4
};

// The canvas's pixels (0xffRRGGBB) as such a picture.
RgbaPicture RgbaPictureOf(const CanvasPicture& picture);

enum class GifPalette {
  SharedByFrames,  // one table of 256 colours for the whole animation
  OnePerFrame,     // each frame its own 256 colours
};

struct GifSettings {
  int DelayCentiseconds = 10;  // between frames; 36 frames make a turn in 3.6 s
  GifPalette Palette = GifPalette::OnePerFrame;
  float Dithering = 0;  // 0 keeps the flat faces flat; 1 is full error diffusion
  int Threads = 0;      // 0: as many as the machine has, up to 8
};

// Told after each frame k (1 to the frame count) is encoded; returning false stops the
// encoding, which then answers false.
using GifProgress = std::function<bool(int k)>;

// The frames, all of the first frame's size, as a GIF that loops forever. False when a
// frame is empty or of another size, when a library fails, or when progress said stop.
bool EncodeAnimatedGif(const std::vector<RgbaPicture>& frames, const GifSettings& settings, std::string& bytes,
                       const GifProgress& progress = {});

// The same GIF written to path under a temporary name, then renamed; false when it could
// not be made or written (nothing is then left at path's temporary name, and an older file
// at path is untouched).
bool WriteAnimatedGif(const std::string& path, const std::vector<RgbaPicture>& frames, const GifSettings& settings,
                      const GifProgress& progress = {});
