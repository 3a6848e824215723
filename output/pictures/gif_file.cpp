// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/pictures/gif_file.h"

#include <gif_lib.h>
#include <libimagequant.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "core/files.h"
#include "core/thread_budget.h"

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

// The quantiser's own team of threads is not started: each worker quantises its frames
// alone, so the workers are all the threads a GIF runs (the palettes come out the same).
void QuantiseAlone() { omp_set_num_threads(1); }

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
    QuantiseAlone();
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

bool PutFrame(GifFileType* gif, int width, int height, int delay, const IndexedFrame& frame, bool ownColours) {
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
    // giflib only reads the line it is given.
    auto* line = const_cast<GifByteType*>(frame.Indices.data()) + static_cast<std::size_t>(row) * width;
    if (EGifPutLine(gif, line, width) != GIF_OK) return false;
  }
  return true;
}

// The stream's start: the screen (background index 0, every frame covers it whole) and
// the loop; null when giflib fails.
GifWriter OpenGif(std::string& bytes, int width, int height, ColorMapObject* global) {
  int error = 0;
  GifWriter gif(EGifOpen(&bytes, AppendToString, &error));
  if (!gif) return gif;
  EGifSetGifVersion(gif.get(), true);
  if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, global) != GIF_OK || !PutLoopForever(gif.get())) gif.reset();
  return gif;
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

  std::unique_ptr<ColourMap> global;
  if (shared) {
    global = std::make_unique<ColourMap>(sharedColours);
    if (!global->p) return false;
  }
  GifWriter gif = OpenGif(bytes, width, height, global ? global->p : nullptr);
  if (!gif) return false;
  for (std::size_t k = 0; k < frames.size(); ++k) {
    if (!pipeline.Wait(k)) return false;
    if (!PutFrame(gif.get(), width, height, settings.DelayCentiseconds, pipeline[k], !shared)) return false;
    // The frame is in the stream; its pixels are no longer needed.
    std::vector<GifByteType>().swap(pipeline[k].Indices);
    if (progress && !progress(static_cast<int>(k + 1))) {
      pipeline.Stop();
      return false;
    }
  }
  // Closing writes the trailer; only then are the bytes whole.
  int error = 0;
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

// The stream's frames, the workers that give them their palettes and the encoder that
// puts them in order into the bytes; all under one lock but the work itself.
struct GifStream::State {
  GifSettings Settings;
  std::mutex Mutex;
  std::condition_variable Changed;
  struct Slot {
    std::shared_ptr<const CanvasPicture> Picture;  // until a worker takes it
    IndexedFrame Frame;
    std::size_t From = 0, To = 0;  // its bytes in the file, once encoded
  };
  std::deque<Slot> Slots;  // the frames stay in place as more come
  int Width = 0, Height = 0;
  std::size_t NextToTake = 0, Encoded = 0;
  std::vector<int> Repeats;  // set with Closed
  std::size_t RepeatsEncoded = 0;
  bool Closed = false, Stopped = false, EncoderDone = false, Written = false;
  std::string Bytes;
  std::vector<std::thread> Workers;
  std::thread Encoder;

  void Work() {
    QuantiseAlone();
    std::unique_lock<std::mutex> lock(Mutex);
    for (;;) {
      Changed.wait(lock, [&] { return Stopped || NextToTake < Slots.size() || Closed; });
      if (Stopped || NextToTake >= Slots.size()) return;
      Slot& slot = Slots[NextToTake++];
      std::shared_ptr<const CanvasPicture> picture = std::move(slot.Picture);
      lock.unlock();
      Changed.notify_all();  // room for another frame
      bool made = false;
      try {
        const RgbaPicture rgba = RgbaPictureOf(*picture);
        picture.reset();  // the canvas's copy may serve again
        made = rgba.Width == Width && rgba.Height == Height && QuantiseOwnPalette(rgba, Settings.Dithering, slot.Frame);
      } catch (...) {
        made = false;
      }
      lock.lock();
      (made ? slot.Frame.Ready : slot.Frame.Failed) = true;
      Changed.notify_all();
    }
  }

  void Encode() {
    GifWriter gif;
    bool ok = true;
    std::unique_lock<std::mutex> lock(Mutex);
    for (;;) {
      Changed.wait(lock, [&] {
        return Stopped || (Encoded < Slots.size() && (Slots[Encoded].Frame.Ready || Slots[Encoded].Frame.Failed)) ||
               (Closed && Encoded == Slots.size());
      });
      if (Stopped) break;
      if (Encoded == Slots.size()) {
        // The frames repeated at the end, then the trailer; only then are the bytes whole.
        // A frame's bytes depend on nothing before it (its control block, its own colours,
        // its own compression), so a repeat is a copy of them.
        const std::vector<int> repeats = Repeats;
        lock.unlock();
        ok = gif && Encoded > 0;
        for (std::size_t r = 0; ok && r < repeats.size(); ++r) {
          const int k = repeats[r];
          ok = k >= 0 && static_cast<std::size_t>(k) < Encoded;
          if (ok) {
            const Slot& slot = Slots[static_cast<std::size_t>(k)];
            try {
              const std::string piece = Bytes.substr(slot.From, slot.To - slot.From);
              Bytes += piece;
            } catch (...) {
              ok = false;
            }
          }
          lock.lock();
          if (Stopped) ok = false;
          ++RepeatsEncoded;
          Changed.notify_all();
          lock.unlock();
        }
        int error = 0;
        ok = ok && EGifCloseFile(gif.release(), &error) == GIF_OK;
        lock.lock();
        break;
      }
      IndexedFrame& frame = Slots[Encoded].Frame;
      if (frame.Failed) {
        ok = false;
        break;
      }
      lock.unlock();
      try {
        if (!gif) gif = OpenGif(Bytes, Width, Height, nullptr);
        // giflib has handed over every byte of a frame once its last line is in.
        Slots[Encoded].From = Bytes.size();
        ok = gif && PutFrame(gif.get(), Width, Height, Settings.DelayCentiseconds, frame, true);
        Slots[Encoded].To = Bytes.size();
        std::vector<GifByteType>().swap(frame.Indices);  // its bytes serve a repeat
      } catch (...) {
        ok = false;
      }
      lock.lock();
      if (!ok) break;
      ++Encoded;
      Changed.notify_all();
    }
    Written = ok && !Stopped;
    EncoderDone = true;
    lock.unlock();
    Changed.notify_all();
    // giflib lets go of the stream's writer here when it was not closed.
  }

  void Stop() {
    {
      std::lock_guard<std::mutex> lock(Mutex);
      Stopped = true;
    }
    Changed.notify_all();
  }
  void Join() {
    for (std::thread& t : Workers)
      if (t.joinable()) t.join();
    if (Encoder.joinable()) Encoder.join();
  }
};

int GifStream::DefaultWorkers() {
  // Beside the drawing and its helpers, the frame files, the encoder and the job.
  return GifQuantiserThreads(MachineCores());
}

GifStream::GifStream(const GifSettings& settings) : state_(std::make_shared<State>()) {
  state_->Settings = settings;
  const int workers = settings.Threads > 0 ? std::min(settings.Threads, 8) : DefaultWorkers();
  try {
    for (int i = 0; i < workers; ++i) state_->Workers.emplace_back([s = state_.get()] { s->Work(); });
    state_->Encoder = std::thread([s = state_.get()] { s->Encode(); });
  } catch (...) {
    state_->Stop();
    state_->Join();
    throw;
  }
}

GifStream::~GifStream() {
  state_->Stop();
  state_->Join();
}

bool GifStream::Add(std::shared_ptr<const CanvasPicture> picture) {
  if (!picture) return false;
  State& s = *state_;
  {
    std::lock_guard<std::mutex> lock(s.Mutex);
    if (s.Closed || s.Stopped) return false;
    if (s.Slots.empty()) {
      if (picture->Width <= 0 || picture->Height <= 0 || picture->Width > 65535 || picture->Height > 65535) return false;
      s.Width = picture->Width;
      s.Height = picture->Height;
    }
    if (picture->Pixels.size() != static_cast<std::size_t>(picture->Width) * static_cast<std::size_t>(picture->Height))
      return false;
    s.Slots.push_back({std::move(picture), {}});
  }
  s.Changed.notify_all();
  // The frames may come faster than the quantisers take them: while every quantiser is
  // busy, the drawing waits for one, so that the GIF is ready soon after the last frame.
  std::unique_lock<std::mutex> lock(s.Mutex);
  s.Changed.wait(lock, [&] { return s.Stopped || s.Closed || s.Workers.empty() || s.NextToTake == s.Slots.size(); });
  return true;
}

int GifStream::FrameCount() const {
  std::lock_guard<std::mutex> lock(state_->Mutex);
  return static_cast<int>(state_->Slots.size());
}

void GifStream::Stop() { state_->Stop(); }

bool GifStream::Finish(std::string& bytes, const std::vector<int>& repeats, const GifProgress& progress) {
  State& s = *state_;
  bytes.clear();
  std::unique_lock<std::mutex> lock(s.Mutex);
  s.Repeats = repeats;
  s.Closed = true;
  s.Changed.notify_all();
  std::size_t told = 0;
  for (;;) {
    s.Changed.wait(lock, [&] { return s.EncoderDone || s.Encoded + s.RepeatsEncoded != told; });
    while (told < s.Encoded + s.RepeatsEncoded) {
      const int k = static_cast<int>(++told);
      if (!progress) continue;
      lock.unlock();
      const bool goOn = progress(k);
      lock.lock();
      if (!goOn) {
        s.Stopped = true;
        s.Changed.notify_all();
      }
    }
    if (s.EncoderDone) break;
  }
  const bool written = s.Written && !s.Stopped;
  if (written) bytes = std::move(s.Bytes);
  return written;
}

bool WriteAnimatedGif(const std::string& path, GifStream& stream, const std::vector<int>& repeats,
                      const GifProgress& progress) {
  std::string bytes;
  return stream.Finish(bytes, repeats, progress) && WriteFileReplacing(path, bytes);
}
