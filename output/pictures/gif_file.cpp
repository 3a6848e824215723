#include "output/pictures/gif_file.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "core/files.h"

namespace {

// The frames of one animation after the palette: the colour indices of each pixel, and the
// colours they stand for.
struct IndexedFrame {
  std::vector<GifByteType> Indices;
  std::vector<GifColorType> Colours;
  bool Ready = false;
  bool Failed = false;
};

struct LiqAttr {
  liq_attr* p = liq_attr_create();
  ~LiqAttr() {
    if (p) liq_attr_destroy(p);
  }
};
struct LiqImage {
  liq_image* p = nullptr;
  ~LiqImage() {
    if (p) liq_image_destroy(p);
  }
};
struct LiqResult {
  liq_result* p = nullptr;
  ~LiqResult() {
    if (p) liq_result_destroy(p);
  }
};
struct LiqHistogram {
  liq_histogram* p = nullptr;
  ~LiqHistogram() {
    if (p) liq_histogram_destroy(p);
  }
};

// Speed 1 is the slowest and best; the pictures are flat faces of few colours each, for
// which the faster settings lose nothing that shows.
constexpr int kQuantiserSpeed = 6;

bool Configure(liq_attr* attr) {
  return attr && liq_set_max_colors(attr, 256) == LIQ_OK && liq_set_speed(attr, kQuantiserSpeed) == LIQ_OK;
}

liq_image* ImageOf(liq_attr* attr, const RgbaPicture& picture) {
  // Gamma 0 is the library's default, the usual 1/2.2 of screen pictures.
  return liq_image_create_rgba(attr, picture.Bytes.data(), picture.Width, picture.Height, 0);
}

std::vector<GifColorType> ColoursOf(const liq_palette* palette) {
  std::vector<GifColorType> colours(palette->count);
  for (unsigned i = 0; i < palette->count; ++i) {
    colours[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
  }
  return colours;
}

bool Remap(liq_result* result, liq_image* image, const RgbaPicture& picture, IndexedFrame& out) {
  out.Indices.resize(static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height));
  if (liq_write_remapped_image(result, image, out.Indices.data(), out.Indices.size()) != LIQ_OK) return false;
  out.Colours = ColoursOf(liq_get_palette(result));
  return true;
}

// Each frame quantised on its own.
bool QuantiseOwnPalette(const RgbaPicture& picture, float dithering, IndexedFrame& out) {
  LiqAttr attr;
  if (!Configure(attr.p)) return false;
  LiqImage image{ImageOf(attr.p, picture)};
  LiqResult result;
  if (!image.p || liq_image_quantize(image.p, attr.p, &result.p) != LIQ_OK) return false;
  if (liq_set_dithering_level(result.p, dithering) != LIQ_OK) return false;
  return Remap(result.p, image.p, picture, out);
}

int ThreadCount(const GifSettings& settings, std::size_t work) {
  int threads = settings.Threads;
  if (threads <= 0) threads = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads), std::max<std::size_t>(work, 1)));
}

// The frames in the order of the animation, made ready by several threads; the encoder
// takes each one as soon as it is ready.
class FramePipeline {
 public:
  FramePipeline(std::size_t count, const std::function<bool(std::size_t)>& make, int threads)
      : frames_(count), make_(make) {
    for (int t = 0; t < threads; ++t) workers_.emplace_back([this] { Work(); });
  }
  ~FramePipeline() {
    stop_ = true;
    for (auto& w : workers_) w.join();
  }
  IndexedFrame& operator[](std::size_t k) { return frames_[k]; }

  // Waits for frame k; false when it could not be made.
  bool Wait(std::size_t k) {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [&] { return frames_[k].Ready || frames_[k].Failed; });
    return frames_[k].Ready;
  }
  void Stop() { stop_ = true; }

 private:
  void Work() {
    for (;;) {
      const std::size_t k = next_++;
      if (k >= frames_.size()) return;
      const bool made = !stop_ && make_(k);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        (made ? frames_[k].Ready : frames_[k].Failed) = true;
      }
      ready_.notify_all();
    }
  }

  std::vector<IndexedFrame> frames_;
  std::function<bool(std::size_t)> make_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<std::thread> workers_;
};

// giflib writes through this into the string.
int AppendToString(GifFileType* gif, const GifByteType* data, int length) {
  auto* bytes = static_cast<std::string*>(gif->UserData);
  try {
    bytes->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  } catch (...) {
    return 0;
  }
  return length;
}

struct GifDeleter {
  void operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
  }
};
using GifWriter = std::unique_ptr<GifFileType, GifDeleter>;

struct ColourMap {
  ColorMapObject* p = nullptr;
  // A GIF colour table holds a power of two colours; the rest is padding.
  explicit ColourMap(const std::vector<GifColorType>& colours) {
    int size = 2;
    while (size < static_cast<int>(colours.size())) size *= 2;
    std::vector<GifColorType> padded(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    std::copy(colours.begin(), colours.end(), padded.begin());
    p = GifMakeMapObject(size, padded.data());
  }
  ~ColourMap() {
    if (p) GifFreeMapObject(p);
  }
};

// The application extension that asks a reader to play the frames again and again.
bool PutLoopForever(GifFileType* gif) {
  static const char kApplication[] = "NETSCAPE2.0";
  const GifByteType loop[3] = {1, 0, 0};  // sub-block 1, repeat count 0: forever
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, kApplication) == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutFrame(GifFileType* gif, int width, int height, int delay, IndexedFrame& frame, bool ownColours) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_OK) return false;
  std::unique_ptr<ColourMap> colours;
  if (ownColours) {
    colours = std::make_unique<ColourMap>(frame.Colours);
    if (!colours->p) return false;
  }
  if (EGifPutImageDesc(gif, 0, 0, width, height, false, colours ? colours->p : nullptr) != GIF_OK) return false;
  for (int row = 0; row < height; ++row) {
    if (EGifPutLine(gif, frame.Indices.data() + static_cast<std::size_t>(row) * width, width) != GIF_OK) return false;
  }
  // The frame is in the stream; its pixels are no longer needed.
  std::vector<GifByteType>().swap(frame.Indices);
  return true;
}

bool SameSize(const std::vector<RgbaPicture>& frames) {
  const RgbaPicture& first = frames.front();
  if (first.Width <= 0 || first.Height <= 0 || first.Width > 65535 || first.Height > 65535) return false;
  for (const RgbaPicture& f : frames) {
    if (f.Width != first.Width || f.Height != first.Height ||
        f.Bytes.size() != static_cast<std::size_t>(f.Width) * static_cast<std::size_t>(f.Height) * 4)
      return false;
  }
  return true;
}

bool EncodeInto(const std::vector<RgbaPicture>& frames, const GifSettings& settings, std::string& bytes,
                const GifProgress& progress) {
  if (frames.empty() || !SameSize(frames)) return false;
  const int width = frames.front().Width;
  const int height = frames.front().Height;
  const bool shared = settings.Palette == GifPalette::SharedByFrames;

  // One palette for all: every frame counts in one histogram, then each frame is mapped to
  // it, one at a time (a result is remapped by one thread at once).
  LiqAttr attr;
  LiqResult sharedResult;
  std::vector<GifColorType> sharedColours;
  std::mutex remapping;
  if (shared) {
    if (!Configure(attr.p)) return false;
    LiqHistogram histogram{liq_histogram_create(attr.p)};
    if (!histogram.p) return false;
    for (std::size_t k = 0; k < frames.size(); ++k) {
      LiqImage image{ImageOf(attr.p, frames[k])};
      if (!image.p || liq_histogram_add_image(histogram.p, attr.p, image.p) != LIQ_OK) return false;
    }
    if (liq_histogram_quantize(histogram.p, attr.p, &sharedResult.p) != LIQ_OK) return false;
    if (liq_set_dithering_level(sharedResult.p, settings.Dithering) != LIQ_OK) return false;
    sharedColours = ColoursOf(liq_get_palette(sharedResult.p));
  }

  FramePipeline pipeline(
      frames.size(),
      [&](std::size_t k) {
        if (!shared) return QuantiseOwnPalette(frames[k], settings.Dithering, pipeline[k]);
        std::lock_guard<std::mutex> lock(remapping);
        LiqImage image{ImageOf(attr.p, frames[k])};
        return image.p && Remap(sharedResult.p, image.p, frames[k], pipeline[k]);
      },
      shared ? 1 : ThreadCount(settings, frames.size()));

  int error = 0;
  GifWriter gif(EGifOpen(&bytes, AppendToString, &error));
  if (!gif) return false;
  EGifSetGifVersion(gif.get(), true);
  std::unique_ptr<ColourMap> global;
  if (shared) {
    global = std::make_unique<ColourMap>(sharedColours);
    if (!global->p) return false;
  }
  // Background index 0; every frame covers the whole screen.
  if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, global ? global->p : nullptr) != GIF_OK) return false;
  if (!PutLoopForever(gif.get())) return false;
  for (std::size_t k = 0; k < frames.size(); ++k) {
    if (!pipeline.Wait(k)) return false;
    if (!PutFrame(gif.get(), width, height, settings.DelayCentiseconds, pipeline[k], !shared)) return false;
    if (progress && !progress(static_cast<int>(k + 1))) {
      pipeline.Stop();
      return false;
    }
  }
  // Closing writes the trailer; only then are the bytes whole.
  return EGifCloseFile(gif.release(), &error) == GIF_OK;
}

}  // namespace

RgbaPicture RgbaPictureOf(const CanvasPicture& picture) {
  RgbaPicture rgba;
  rgba.Width = picture.Width;
  rgba.Height = picture.Height;
  rgba.Bytes.resize(picture.Pixels.size() * 4);
  std::uint8_t* out = rgba.Bytes.data();
  for (const std::uint32_t p : picture.Pixels) {
    *out++ = static_cast<std::uint8_t>(p >> 16);
    *out++ = static_cast<std::uint8_t>(p >> 8);
    *out++ = static_cast<std::uint8_t>(p);
    *out++ = 255;
  }
  return rgba;
}

bool EncodeAnimatedGif(const std::vector<RgbaPicture>& frames, const GifSettings& settings, std::string& bytes,
                       const GifProgress& progress) {
  bytes.clear();
  bool made = false;
  try {
    made = EncodeInto(frames, settings, bytes, progress);
  } catch (...) {
    made = false;  // no memory for the frames or the threads: no GIF
  }
  if (!made) bytes.clear();
  return made;
}

bool WriteAnimatedGif(const std::string& path, const std::vector<RgbaPicture>& frames, const GifSettings& settings,
                      const GifProgress& progress) {
  std::string bytes;
  return EncodeAnimatedGif(frames, settings, bytes, progress) && WriteFileReplacing(path, bytes);
}
