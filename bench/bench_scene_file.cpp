// SPDX-License-Identifier: GPL-3.0-or-later
// The largest scene file: 71 040 triangle lines (a = 33, b = 0 on the icosahedron), built
// line by line and written under its temporary name, then renamed, with its companion
// script. Beside it, what the numbers alone cost: the same 639 360 coordinates written as
// integer thousandths into one reserved buffer, with nothing else of the line. And, as a
// second yardstick beside it (not in its place), what the disc alone takes for the same
// bytes in two files.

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
#include <thread>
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
  // The program's scene file and companion written once into the folder, for the
  // benchmarks of the disc alone; false (the benchmark skipped) without a folder.
  bool WrittenOnce(benchmark::State& state) {
    if (!ready) {
      state.SkipWithError("no temporary folder");
      return false;
    }
    WriteLines();
    CloseSceneFile(st, win);
    return true;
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
  if (!b.WrittenOnce(state)) return;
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

// What the disc alone takes for both files: the scene file's bytes and its companion's,
// as the program wrote them once, each written to a new file on a thread of its own
// (whole, or in pieces of 512 KB each sent on its way to the disc at once), flushed to
// the disc and renamed over the previous one, which is held open until the folder has
// been flushed once after both renames and let go of then (so the rename does not free
// its room). No line is made and nothing of the program's writing is used. The program
// flushes the folder after each rename, so that the scene lands before its companion:
// one flush fewer here makes this the least the disc can take.
void BM_TwoFilesToTheDisc(benchmark::State& state) {
  SceneBench b;
  if (!b.WrittenOnce(state)) return;
  std::string bytes[2];
  {
    const std::string names[2] = {"/Dôme_5-33-0.g3d", "/Dôme_5-33-0.g3d.js"};
    for (int k = 0; k < 2; ++k) {
      std::ifstream in(b.folder + names[k], std::ios::binary);
      std::ostringstream file;
      file << in.rdbuf();
      bytes[k] = file.str();
    }
  }
  const bool inPieces = state.range(0) != 0;
  const auto write = [&](int k, bool& good, int& replaced) {
    const std::string temporary = b.folder + "/plain" + std::to_string(k) + ".tmp";
    const std::string final = b.folder + "/plain" + std::to_string(k);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    good = fd >= 0;
    constexpr std::size_t kPiece = 1 << 19;
    const std::size_t piece = inPieces ? kPiece : bytes[k].size();
    for (std::size_t at = 0; good && at < bytes[k].size(); at += piece) {
      const std::size_t size = std::min(piece, bytes[k].size() - at);
      good = ::write(fd, bytes[k].data() + at, size) == static_cast<ssize_t>(size);
      if (good && inPieces) ::sync_file_range(fd, static_cast<off_t>(at), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
    }
    good = good && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    replaced = ::open(final.c_str(), O_RDONLY | O_CLOEXEC);
    good = good && ::rename(temporary.c_str(), final.c_str()) == 0;
  };
  for (auto _ : state) {
    bool good[2] = {false, false};
    int replaced[2] = {-1, -1};
    std::thread other(write, 1, std::ref(good[1]), std::ref(replaced[1]));
    write(0, good[0], replaced[0]);
    other.join();
    const int folder = ::open(b.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = folder >= 0 && ::fsync(folder) == 0;
    for (int fd : {folder, replaced[0], replaced[1]})
      if (fd >= 0) ::close(fd);
    if (!good[0] || !good[1] || !flushed) {
      state.SkipWithError("not written");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes[0].size() + bytes[1].size());
}
BENCHMARK(BM_TwoFilesToTheDisc)->Arg(0)->Arg(1)->ArgName("pieces")->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK(BM_SceneLines)->Unit(benchmark::kMillisecond);
// Its lines are made, written and made into script on several threads: the time is the
// wall's, and the CPU column the whole process's.
BENCHMARK(BM_LargestSceneFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_BareThousandths)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
