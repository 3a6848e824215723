// SPDX-License-Identifier: GPL-3.0-or-later
// The largest scene file: 71 040 triangle lines (a = 33, b = 0 on the icosahedron), built
// line by line and written under its temporary name, then renamed, with its companion
// script. Beside it, what the numbers alone cost: the same 639 360 coordinates written as
// integer thousandths into one reserved buffer, with nothing else of the line.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output/scene/scene_file.h"
#include "support/fake_window.h"

namespace {
constexpr int kLines = 71040;

// The corners of every line, computed once so that only the writing is measured.
const std::vector<ScenePoint>& Corners() {
  static const std::vector<ScenePoint> corners = [] {
    std::vector<ScenePoint> all;
    all.reserve(3 * kLines);
    for (int i = 1; i <= kLines; ++i) {
      const double t = i * 0.001;
      all.push_back({2 * std::cos(t), 2 * std::sin(t), 0.5});
      all.push_back({std::sin(t), -0.25, 2 * std::cos(t)});
      all.push_back({-1.5, std::cos(t), -std::sin(t)});
    }
    return all;
  }();
  return corners;
}

void BM_FormatWithPoint(benchmark::State& state) {
  double v = -1.23456;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatWithPoint(v, "0.000"));
    v += 0.001;
  }
}
BENCHMARK(BM_FormatWithPoint);

struct SceneBench {
  std::string folder = (std::filesystem::temp_directory_path() / "orbelo-bench-XXXXXX").string();
  DomeState st;
  FakeWindow win;
  bool ready = false;
  SceneBench() {
    ready = mkdtemp(folder.data()) != nullptr;
    st.AppDir = folder + "/";
    st.FacesPerVertex = 5;
    st.LatticeA = 33;
    st.LatticeB = 0;
    st.PolyFaceCount = 20;
    st.ModelPointCount = 595;  // (a + 1)(a + 2) / 2
    st.SceneTrailer = SceneTrailerText(false);
  }
  ~SceneBench() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  void WriteLines() {
    const ScenePoint* corners = Corners().data();
    OpenSceneFile(st);
    for (int i = 1; i <= kLines; ++i) WriteScenePolygon(st, corners + 3 * (i - 1), 3, i == kLines);
  }
};

// The lines in memory, without the files.
void BM_SceneLines(benchmark::State& state) {
  SceneBench b;
  b.win.QuitCalled = true;  // an ending program drops the finished text unwritten
  // A user's folder not made yet: the text stays in memory until its end.
  b.st.UserFilesDir = b.folder + "/absent/";
  for (auto _ : state) {
    b.WriteLines();
    benchmark::DoNotOptimize(b.st.Scene.Text.data());
    FinishSceneFile(b.st, b.win);
  }
}

// The whole scene file as the program writes it: the lines, the file and its companion.
void BM_LargestSceneFile(benchmark::State& state) {
  SceneBench b;
  if (!b.ready) {
    state.SkipWithError("no temporary folder");
    return;
  }
  for (auto _ : state) {
    b.WriteLines();
    CloseSceneFile(b.st, b.win);
  }
  if (!b.win.Messages.empty()) state.SkipWithError("the file was not written");
}

// The reference: each coordinate rounded to thousandths and written as digits, a point
// and three decimals, into one buffer reserved beforehand.
void BareThousandths(const std::vector<ScenePoint>& corners, std::string& text) {
  text.clear();
  text.reserve(corners.size() * 3 * 8);
  for (const ScenePoint& p : corners) {
    for (double v : {p.X, p.Y, -p.Z}) {
      long long k = std::llround(v * 1000);
      char digits[24];
      char* end = digits + sizeof digits;
      char* at = end;
      const bool negative = k < 0;
      unsigned long long u = negative ? -static_cast<unsigned long long>(k) : static_cast<unsigned long long>(k);
      for (int d = 0; d < 3; ++d, u /= 10) *--at = static_cast<char>('0' + u % 10);
      *--at = '.';
      do {
        *--at = static_cast<char>('0' + u % 10);
        u /= 10;
      } while (u != 0);
      if (negative) *--at = '-';
      text.append(at, end);
      text += ' ';
    }
  }
}

// The numbers of the scene file's polygon lines, in order, each followed by a blank: the
// reference must write the same digits for the same coordinates.
std::string NumbersOfSceneFile(const std::string& file) {
  std::string numbers;
  std::size_t at = 0;
  while ((at = file.find("Polygon[{{", at)) != std::string::npos) {
    at += 10;
    const std::size_t end = file.find("}}]", at);
    if (end == std::string::npos) break;
    std::string line = file.substr(at, end - at);
    for (char& c : line)
      if (c == ',' || c == '{' || c == '}') c = ' ';
    std::istringstream words(line);
    for (std::string word; words >> word;) numbers += word + ' ';
    at = end;
  }
  return numbers;
}

void BM_BareThousandths(benchmark::State& state) {
  const std::vector<ScenePoint>& corners = Corners();
  std::string text;
  {
    // The same digits as the file, checked once: the file as the program writes it.
    SceneBench b;
    b.WriteLines();
    CloseSceneFile(b.st, b.win);
    std::ifstream in(b.folder + "/Dôme_5-33-0.g3d", std::ios::binary);
    std::ostringstream file;
    file << in.rdbuf();
    BareThousandths(corners, text);
    if (!b.win.Messages.empty() || NumbersOfSceneFile(file.str()) != text) {
      state.SkipWithError("the reference does not write the file's digits");
      return;
    }
  }
  for (auto _ : state) {
    BareThousandths(corners, text);
    benchmark::DoNotOptimize(text.data());
  }
}

// What reaching the disc costs a file of the scene file's size: the same number of bytes
// written to a new file and closed, without (fsync:0) or with (fsync:1) waiting for the
// disc, as the program's files now do.
void BM_FileOfSceneSize(benchmark::State& state) {
  SceneBench b;
  if (!b.ready) {
    state.SkipWithError("no temporary folder");
    return;
  }
  b.WriteLines();
  CloseSceneFile(b.st, b.win);
  std::uintmax_t size = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(b.folder))
    if (e.is_regular_file()) size = std::max<std::uintmax_t>(size, e.file_size());
  const std::string bytes(static_cast<std::size_t>(size), 'x');
  const std::string path = b.folder + "/plain.bin";
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      state.SkipWithError("not written");
      break;
    }
    if (state.range(0) != 0) ::fsync(fd);
    ::close(fd);
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_FileOfSceneSize)->Arg(0)->Arg(1)->ArgName("fsync")->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK(BM_SceneLines)->Unit(benchmark::kMillisecond);
// Its lines are made, written and made into script on several threads: the time is the
// wall's, and the CPU column the whole process's.
BENCHMARK(BM_LargestSceneFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_BareThousandths)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
