// SPDX-License-Identifier: GPL-3.0-or-later
// The animated GIF of the largest dome: the 36 frames of step 6 for N = 5, a = 33, b = 0
// in the animation mode, drawn once on the real canvas, then assembled with each palette
// choice. Counters: the size of the file in bytes, and the mean error per channel (of
// 255) of frames 1 and 19 as giflib reads them back.

#include <gif_lib.h>

#include <QImage>
#include <benchmark/benchmark.h>

#include "qt_benchmark_main.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/choice_of_n.h"
#include "output/dome_files.h"
#include "output/pictures/gif_assembly.h"
#include "output/pictures/gif_file.h"
#include "platform/qt_canvas.h"
#include "render/dome.h"
#include "render/dome_test_state.h"

namespace {

// The real canvas; each saved frame is kept in memory instead of a file.
class FrameKeeper : public Canvas {
 public:
  explicit FrameKeeper(QtCanvas& canvas) : c_(canvas) {}
  std::vector<std::shared_ptr<const CanvasPicture>> Pictures;

  void SetWorldWindow(float l, float t, float r, float b) override { c_.SetWorldWindow(l, t, r, b); }
  void ClearCanvas() override { c_.ClearCanvas(); }
  void DrawLine(double x1, double y1, double x2, double y2, Rgb c) override { c_.DrawLine(x1, y1, x2, y2, c); }
  void DrawCircle(double x, double y, double r, Rgb c) override { c_.DrawCircle(x, y, r, c); }
  void PlotPoint(double x, double y, Rgb c) override { c_.PlotPoint(x, y, c); }
  void PrintLabel(double x, double y, const std::string& t) override { c_.PrintLabel(x, y, t); }
  void SetPenColour(Rgb c) override { c_.SetPenColour(c); }
  Rgb PenColour() const override { return c_.PenColour(); }
  void SetFillColour(Rgb c) override { c_.SetFillColour(c); }
  void SetFillStyle(FillStyle s) override { c_.SetFillStyle(s); }
  void FillPolygonPx(const PixelPoint* p, int n) override { c_.FillPolygonPx(p, n); }
  void RefreshCanvas() override { c_.RefreshCanvas(); }
  bool SaveCanvasBmp(const std::string&) override {
    auto picture = std::make_shared<CanvasPicture>();
    if (c_.CopyPicture(*picture)) Pictures.push_back(std::move(picture));
    return false;  // nothing reaches the disc
  }
  int PixelWidth() const override { return c_.PixelWidth(); }
  int PixelHeight() const override { return c_.PixelHeight(); }
  double OuterAspect() const override { return c_.OuterAspect(); }

 private:
  QtCanvas& c_;
};

// The canvas's copies of the 36 frames, as the program hands them to the GIF.
const std::vector<std::shared_ptr<const CanvasPicture>>& LargestDomePictures() {
  static const std::vector<std::shared_ptr<const CanvasPicture>> pictures = [] {
    DomeState st;
    FakeWindow win;
    DomeFiles files{st, win};
    QtCanvas canvas;
    canvas.resize(633, 481);
    st.GifMode = 1;  // the animation mode draws the dome at its own size
    ApplyViewPresets(st, win);  // the turning axis of N = 5
    BuildDome(st, win, 5, 33, 0, true, canvas.PixelWidth(), canvas.PixelHeight());
    st.AppDir = "/nonexistent-orbelo-bench/";
    canvas.SetWorldWindow(st.WorldLeft, st.WorldTop, st.WorldRight, st.WorldBottom);
    canvas.SetPenColour(MakeRgb(0, 0, 0));
    SelectStep(st, 6);
    FrameKeeper keeper(canvas);
    DrawDomeFrames(st, keeper, win, files);
    return keeper.Pictures;
  }();
  return pictures;
}

const std::vector<RgbaPicture>& LargestDomeFrames() {
  static const std::vector<RgbaPicture> frames = [] {
    std::vector<RgbaPicture> rgba;
    for (const auto& p : LargestDomePictures()) rgba.push_back(RgbaPictureOf(*p));
    return rgba;
  }();
  return frames;
}

struct MemoryReader {
  const std::string* bytes;
  std::size_t at = 0;
};
int ReadFromMemory(GifFileType* gif, GifByteType* into, int length) {
  auto* r = static_cast<MemoryReader*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), r->bytes->size() - r->at);
  std::memcpy(into, r->bytes->data() + r->at, n);
  r->at += n;
  return static_cast<int>(n);
}

// Mean absolute difference per channel between frame k as giflib decodes it and its source.
// With domeOnly, over the pixels that are not the white background only.
double MeanError(const std::string& bytes, const std::vector<RgbaPicture>& frames, int k, bool domeOnly = false) {
  MemoryReader reader{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
  if (!gif || DGifSlurp(gif) != GIF_OK || k >= gif->ImageCount) {
    if (gif) DGifCloseFile(gif, &error);
    return 255;
  }
  const SavedImage& image = gif->SavedImages[k];
  const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
  const RgbaPicture& source = frames[static_cast<std::size_t>(k)];
  double sum = 0;
  std::size_t counted = 0;
  const std::size_t pixels = static_cast<std::size_t>(source.Width) * static_cast<std::size_t>(source.Height);
  for (std::size_t i = 0; i < pixels; ++i) {
    if (domeOnly && source.Bytes[4 * i] == 255 && source.Bytes[4 * i + 1] == 255 && source.Bytes[4 * i + 2] == 255)
      continue;
    ++counted;
    const GifColorType c = map->Colors[image.RasterBits[i]];
    sum += std::abs(c.Red - source.Bytes[4 * i]) + std::abs(c.Green - source.Bytes[4 * i + 1]) +
           std::abs(c.Blue - source.Bytes[4 * i + 2]);
  }
  DGifCloseFile(gif, &error);
  return counted ? sum / (3.0 * static_cast<double>(counted)) : 0;
}

void BM_AssembleGif(benchmark::State& state) {
  const std::vector<RgbaPicture>& frames = LargestDomeFrames();
  GifSettings settings;
  settings.Palette = state.range(0) != 0 ? GifPalette::SharedByFrames : GifPalette::OnePerFrame;
  settings.Dithering = static_cast<float>(state.range(1)) / 10.0f;
  settings.Threads = static_cast<int>(state.range(2));
  std::string bytes;
  for (auto _ : state) {
    if (!EncodeAnimatedGif(frames, settings, bytes)) state.SkipWithError("no GIF");
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["error1"] = MeanError(bytes, frames, 0);
  state.counters["error19"] = MeanError(bytes, frames, 18);
  state.counters["dome1"] = MeanError(bytes, frames, 0, true);
  state.counters["dome19"] = MeanError(bytes, frames, 18, true);
}
BENCHMARK(BM_AssembleGif)
    ->ArgNames({"shared", "dither10", "threads"})
    ->Args({1, 0, 0})
    ->Args({0, 0, 0})
    ->Args({1, 10, 0})
    ->Args({0, 10, 0})
    ->Args({0, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The program's own path after the last frame: the job takes the canvas's copies, makes the
// GIF on its thread and writes it into a folder; the time runs until the file is in place.
void BM_GifJobToFile(benchmark::State& state) {
  const auto& pictures = LargestDomePictures();
  char folder[] = "/tmp/orbelo-bench-gif-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no folder");
    return;
  }
  GifSettings settings;  // the program's: one palette per frame, no dithering
  bool written = true;
  for (auto _ : state) {
    GifJob job(pictures, folder, "Dôme_5-33-0.gif", settings);
    job.Wait();
    written = written && job.Written();
  }
  if (!written) state.SkipWithError("not written");
  std::error_code ec;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(std::string(folder) + "/Dôme_5-33-0.gif", ec));
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_GifJobToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

ORBELO_QT_BENCHMARK_MAIN()
