// SPDX-License-Identifier: GPL-3.0-or-later
// How long the real window takes to end a Draw command once "Quitter !" is clicked: in a
// pause of 8 s of the all-steps mode, and while the 36 animation frames of step 6 (a = 33)
// are drawn and written. The time of one iteration is from the click to the return of the command;
// a user expects the program gone within half a second.

#include <benchmark/benchmark.h>

#include "qt_benchmark_main.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "core/dome_state.h"
#include "platform/form1.h"
#include "platform/qt_canvas.h"

namespace fs = std::filesystem;

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

enum class Mode { Pause = 0, Frames = 1 };

// One Draw command ended by a click soon after it began; the seconds from the click to the
// end of the command.
double QuitOnce(Mode mode, const fs::path& folder) {
  Form1 form;
  form.SetMessageHook([](const std::string&) {});
  DomeState st;
  Form1Rules rules(st, form, form.Pct1());
  StartUp(st, form, form.Pct1());
  st.AppDir = folder.string() + "/";
  st.UserFilesDir.clear();
  form.show();
  auto item = [&](const char* name) { form.findChild<QAction*>(QString::fromUtf8(name))->trigger(); };
  QPushButton* go = form.findChild<QPushButton*>(QStringLiteral("cmdGo"));
  if (mode == Mode::Pause) {
    item("mnuE1a7");
    item("mnuP8");
  } else {
    // The right button pressed on "Dessiner !": the animation mode.
    const QPointF at = go->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, go->mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(go, &press);
    form.findChild<QLineEdit*>(QStringLiteral("txta"))->setText(QStringLiteral("33"));
    form.findChild<QLineEdit*>(QStringLiteral("txtb"))->setText(QStringLiteral("0"));
  }
  if (mode == Mode::Frames && st.GifMode != 1) return -1;
  // The user's click comes at its own time, whatever the program is doing: from another
  // thread, into the window's queue of events.
  QPushButton* end = form.findChild<QPushButton*>(QStringLiteral("cmdEnd"));
  const QPointF at = end->rect().center();
  const QPointF global = end->mapToGlobal(at);
  std::atomic<double> clickedAt{0};
  std::thread user([&] {
    // Within the first pause, or among the first frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(mode == Mode::Pause ? 300 : 60));
    clickedAt = Now();
    QCoreApplication::postEvent(end, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(end, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  });
  go->click();
  const double returnedAt = Now();
  user.join();
  if (!form.Quitting()) return -1;
  return clickedAt > 0 ? returnedAt - clickedAt : -1;
}

void BM_QuitDuringARun(benchmark::State& state) {
  const Mode mode = static_cast<Mode>(state.range(0));
  const fs::path folder = fs::temp_directory_path() / ("orbelo-bench-quit-" + std::to_string(::getpid()));
  for (auto _ : state) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const double seconds = QuitOnce(mode, folder);
    if (seconds < 0) {
      state.SkipWithError("the run ended before the click, or was not ended by it");
      break;
    }
    state.SetIterationTime(seconds);
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_QuitDuringARun)
    ->ArgName("frames")
    ->Arg(static_cast<int>(Mode::Pause))
    ->Arg(static_cast<int>(Mode::Frames))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

ORBELO_QT_BENCHMARK_MAIN();
