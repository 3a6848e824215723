// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up as the user sees it: from starting the program as a whole process to its main
// window mapped on the X server, against a bare Qt main window of the same size built with
// the same flags. The two programs take turns, iteration by iteration (the one that goes
// first alternating too), so that the machine's load falls on both alike. The X server is
// watched from here (the map of a new top-level window on the root), not from inside the
// programs. Each process gets a settings folder of its own, empty, so no stored window
// state tells one run from another; each is killed and reaped once its window is mapped.
//
// Needs an X server: `Xvfb :99 -screen 0 1280x1024x24 & DISPLAY=:99 bench_startup`. Other builds
// are compared by naming them in ORBELO_START_PROGRAM and ORBELO_START_BARE; a second build
// of the program named in ORBELO_START_COMPARED takes its turn in the same iterations (its
// median, its ratio to the bare window and the program's ratio to it are counters).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The X server, watched for top-level windows being mapped and destroyed.
class ServerWatch {
 public:
  ServerWatch() {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask));
    if (error) {
      std::fprintf(stderr, "the root window refused the watch: X error %d\n", error->error_code);
      std::free(error);
      return;
    }
    ok_ = true;
  }
  ~ServerWatch() { xcb_disconnect(connection_); }
  bool Ok() const { return ok_; }

  // The next top-level window mapped (a popup that the window manager does not see is
  // passed over), or none once `seconds` have gone or `child` has ended.
  std::optional<xcb_window_t> NextMapped(double seconds, pid_t child) {
    const double until = Now() + seconds;
    for (;;) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const auto type = event->response_type & 0x7f;
        std::optional<xcb_window_t> mapped;
        if (type == XCB_MAP_NOTIFY) {
          const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
          if (map->event == root_ && !map->override_redirect) mapped = map->window;
        }
        std::free(event);
        if (mapped) return mapped;
      }
      if (xcb_connection_has_error(connection_)) return std::nullopt;
      int status = 0;
      if (child > 0 && waitpid(child, &status, WNOHANG) == child) return std::nullopt;
      const double left = until - Now();
      if (left <= 0) return std::nullopt;
      pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
      poll(&fd, 1, std::min(50, static_cast<int>(left * 1000) + 1));
    }
  }

  // Waits until `window` has been destroyed (its client gone), at most `seconds`.
  bool WaitDestroyed(xcb_window_t window, double seconds) {
    const double until = Now() + seconds;
    for (;;) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const bool gone = (event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
                          reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == window;
        std::free(event);
        if (gone) return true;
      }
      const double left = until - Now();
      if (left <= 0 || xcb_connection_has_error(connection_)) return false;
      pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left * 1000) + 1);
    }
  }

  std::pair<int, int> Size(xcb_window_t window) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    if (!g) return {0, 0};
    const std::pair<int, int> size{g->width, g->height};
    std::free(g);
    return size;
  }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  bool ok_ = false;
};

struct Launch {
  double seconds = 0;     // from the start of the process to its window mapped
  double cpuSeconds = 0;  // the processor time of all its threads by then
  std::pair<int, int> size{0, 0};
};

// The processor time a process's threads have had so far (the scheduler's own count).
double CpuSecondsOf(pid_t pid) {
  double total = 0;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    if (FILE* f = std::fopen((task.path() / "schedstat").c_str(), "r")) {
      unsigned long long ns = 0;
      if (std::fscanf(f, "%llu", &ns) == 1) total += static_cast<double>(ns) * 1e-9;
      std::fclose(f);
    }
  }
  return total;
}

// Starts `program` with `args`, its output to /dev/null and an empty settings folder of its
// own; the seconds until its first top-level window is mapped, then the process is killed.
std::optional<Launch> LaunchOnce(ServerWatch& x, const std::string& program, const std::vector<std::string>& args) {
  std::string settings = (std::filesystem::temp_directory_path() / "orbelo-start-XXXXXX").string();
  if (!mkdtemp(settings.data())) return std::nullopt;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("XDG_CONFIG_HOME=", 0) != 0) env.push_back(entry);
  }
  env.push_back("XDG_CONFIG_HOME=" + settings);
  std::vector<char*> envp, argv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string name = program;
  argv.push_back(name.data());
  std::vector<std::string> own = args;
  for (auto& a : own) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);

  std::optional<Launch> result;
  pid_t child = 0;
  const double start = Now();
  if (posix_spawn(&child, program.c_str(), &files, nullptr, argv.data(), envp.data()) == 0) {
    if (const auto window = x.NextMapped(10.0, child)) {
      const double seconds = Now() - start;
      result = Launch{seconds, CpuSecondsOf(child), x.Size(*window)};
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      x.WaitDestroyed(*window, 2.0);
    } else {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
  }
  posix_spawn_file_actions_destroy(&files);
  std::error_code ec;
  std::filesystem::remove_all(settings, ec);
  return result;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// The program's start-up is the time of an iteration; the bare window's, started in the same
// iteration, and the ratio of the two medians of this repetition are counters.
void BM_StartUpAgainstBareWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
    state.SkipWithError("no X server: DISPLAY is not set (start Xvfb :99 and set DISPLAY=:99)");
    return;
  }
  // One connection for the whole run.
  static ServerWatch& x = *new ServerWatch;
  if (!x.Ok()) {
    state.SkipWithError("the X server named by DISPLAY does not answer");
    return;
  }
  // Other builds may be compared by naming them: ORBELO_START_PROGRAM, ORBELO_START_BARE.
  const char* otherProgram = std::getenv("ORBELO_START_PROGRAM");
  const char* otherBare = std::getenv("ORBELO_START_BARE");
  const std::string orbelo = otherProgram && *otherProgram ? otherProgram : ORBELO_PROGRAM;
  const std::string bare = otherBare && *otherBare ? otherBare : ORBELO_BARE_WINDOW;
  const char* comparedProgram = std::getenv("ORBELO_START_COMPARED");
  const std::string compared = comparedProgram ? comparedProgram : "";
  // Once each beforehand: the files in the page cache, and the program's window size for
  // the bare one.
  const auto first = LaunchOnce(x, orbelo, {});
  if (!first || !LaunchOnce(x, bare, {})) {
    std::fprintf(stderr, "the first start of %s did not map a window\n", first ? bare.c_str() : orbelo.c_str());
    state.SkipWithError("a program did not map its window");
    return;
  }
  const std::vector<std::string> size{std::to_string(first->size.first), std::to_string(first->size.second)};
  std::vector<double> program, yardstick, programCpu, yardstickCpu, other;
  bool orbeloFirst = false;
  for (auto _ : state) {
    std::optional<Launch> o, b, c;
    if (!compared.empty() && !orbeloFirst) c = LaunchOnce(x, compared, {});
    if (orbeloFirst) {
      o = LaunchOnce(x, orbelo, {});
      b = LaunchOnce(x, bare, size);
    } else {
      b = LaunchOnce(x, bare, size);
      o = LaunchOnce(x, orbelo, {});
    }
    if (!compared.empty() && orbeloFirst) c = LaunchOnce(x, compared, {});
    orbeloFirst = !orbeloFirst;
    if (!compared.empty()) {
      if (!c) {
        state.SkipWithError("the compared build did not map its window");
        return;
      }
      other.push_back(c->seconds);
    }
    if (!o || !b || b->size != first->size) {
      std::fprintf(stderr, "program mapped: %s, bare window mapped: %s at %d × %d\n", o ? "yes" : "no", b ? "yes" : "no",
                   b ? b->size.first : 0, b ? b->size.second : 0);
      state.SkipWithError("a window was not mapped, or not at the program's size");
      return;
    }
    program.push_back(o->seconds);
    yardstick.push_back(b->seconds);
    programCpu.push_back(o->cpuSeconds);
    yardstickCpu.push_back(b->cpuSeconds);
    state.SetIterationTime(o->seconds);
  }
  const double p = Median(program), y = Median(yardstick);
  state.counters["orbelo_ms"] = p * 1000;
  state.counters["bare_ms"] = y * 1000;
  state.counters["ratio"] = y > 0 ? p / y : 0;
  // The processor time each took to its window mapped, less sensitive to the machine's load.
  const double pc = Median(programCpu), yc = Median(yardstickCpu);
  state.counters["orbelo_cpu_ms"] = pc * 1000;
  state.counters["bare_cpu_ms"] = yc * 1000;
  state.counters["cpu_ratio"] = yc > 0 ? pc / yc : 0;
  if (!other.empty()) {
    const double c = Median(other);
    state.counters["compared_ms"] = c * 1000;
    state.counters["compared_ratio"] = y > 0 ? c / y : 0;
    state.counters["orbelo_per_compared"] = c > 0 ? p / c : 0;
  }
  state.counters["width"] = first->size.first;
  state.counters["height"] = first->size.second;
}
BENCHMARK(BM_StartUpAgainstBareWindow)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
