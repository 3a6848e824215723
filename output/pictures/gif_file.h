// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Animated GIF files made of pictures: the palette comes from libimagequant, the encoding
// from giflib. Plain pictures in, bytes or a file out; no window.

#include <cstdint>
#include <functional>
#include <memory>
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
  int Threads = 0;      // 0: as many as the machine has, up to 8 (each quantises alone)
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

// An animated GIF with one palette per frame, made while its frames come: each frame gets
// its palette on a worker as soon as it is added, and the frames are encoded in order as
// soon as each one and those before it are ready, so that little is left once the last
// frame is in. The bytes are those EncodeAnimatedGif makes of the same frames.
class GifStream {
 public:
  // settings.Palette is one per frame; Threads counts the workers (0: a few, fewer than
  // the machine's cores, leaving room for the drawing).
  explicit GifStream(const GifSettings& settings);
  ~GifStream();  // stops what is under way
  GifStream(const GifStream&) = delete;
  GifStream& operator=(const GifStream&) = delete;

  // One more frame, kept only until its palette is made (the caller's copy may then serve
  // again); false when it could not be taken.
  bool Add(std::shared_ptr<const CanvasPicture> picture);
  int FrameCount() const;
  // No more frames: waits until every frame is encoded, then encodes again the frames
  // listed in repeats (indices among those added), as the animation's last frames; true
  // with the whole file. progress is told the frames encoded so far, then after each one.
  bool Finish(std::string& bytes, const std::vector<int>& repeats = {}, const GifProgress& progress = {});
  // What is under way stops as soon as it can; Finish then answers false.
  void Stop();
  // How many workers the machine is given when Threads is 0.
  static int DefaultWorkers();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The stream's file written to path under a temporary name, then renamed (as
// WriteAnimatedGif).
bool WriteAnimatedGif(const std::string& path, GifStream& stream, const std::vector<int>& repeats = {},
                      const GifProgress& progress = {});
