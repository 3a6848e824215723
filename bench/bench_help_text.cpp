// SPDX-License-Identifier: GPL-3.0-or-later
// A help text shown in the real help window, from the store "Orbelo.bin" to the laid-out
// page: one long paragraph of many formatting runs (bold and plain words in turn), one
// word of 400 000 letters, or 400 000 non-breaking spaces. The window is shown on the
// offscreen platform and the whole document is laid out before the time stops.

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>
#include <QTextEdit>

#include "help/help_commands.h"
#include "help/help_key_stream.h"
#include "help/help_store.h"
#include "core/files.h"
#include "platform/frm_help.h"
#include "qt_benchmark_main.h"
#include "support/fake_window.h"

namespace {

class WindowWithFrmHelp : public FakeWindow {
 public:
  FrmHelp Form;
  HelpWindow& Help() override { return Form; }
};

std::string ManyRuns(int runs) {
  std::string rtf = "{\\rtf1 Principes ";
  for (int i = 0; i < runs; ++i) rtf += i % 2 == 0 ? "{\\b gras }" : "maigre ";
  return rtf + "\\par Utilisation\\par A propos}";
}

std::string OneLongWord(int letters) {
  return "{\\rtf1 Principes " + std::string(static_cast<std::size_t>(letters), 'x') + "\\par Utilisation\\par A propos}";
}

std::string NonBreakingSpaces(int count) {
  std::string rtf = "{\\rtf1 Principes ";
  for (int i = 0; i < count; ++i) rtf += "\\~";
  return rtf + "\\par Utilisation\\par A propos}";
}

void ShowHelpText(benchmark::State& state, const std::string& rtf) {
  std::string folder = (std::filesystem::temp_directory_path() / "orbelo-bench-help-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  DomeState st;
  st.AppDir = folder + "/";
  st.Phi = static_cast<float>((std::sqrt(5.0) + 1.0) / 2.0);
  st.PiValue = static_cast<float>(std::acos(-1.0));
  const auto sum = FirstCharacterSum("Orbelo.bin", "Orbelo.rtf");
  if (!WriteFileReplacing(st.AppDir + "Orbelo.bin", ConvertHelpBytes(rtf, sum, st.Phi, st.PiValue))) {
    state.SkipWithError("the store could not be written");
    return;
  }
  WindowWithFrmHelp win;
  win.Folder = st.AppDir;
  auto* text = win.Form.findChild<QTextEdit*>("rtbAide");
  for (auto _ : state) {
    RunHelpCommand(st, win, "mnuPrincipes");
    benchmark::DoNotOptimize(text->document()->documentLayout()->documentSize());
    QApplication::processEvents();
  }
  std::filesystem::remove_all(folder);
}

void BM_HelpTextOfManyRuns(benchmark::State& state) { ShowHelpText(state, ManyRuns(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_HelpTextOfManyRuns)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_HelpTextOfOneLongWord(benchmark::State& state) { ShowHelpText(state, OneLongWord(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_HelpTextOfOneLongWord)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_HelpTextOfNonBreakingSpaces(benchmark::State& state) {
  ShowHelpText(state, NonBreakingSpaces(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_HelpTextOfNonBreakingSpaces)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

ORBELO_QT_BENCHMARK_MAIN()
