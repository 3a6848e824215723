// SPDX-License-Identifier: GPL-3.0-or-later
// The help store from end to end: the input is a plain help document, put into
// "Orbelo.bin" by the store's own conversion as the build does; each help command then
// decodes it, reads it and cuts its section in the real help window. What the window
// shows is checked against the document read apart and cut by character positions.

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include <QCoreApplication>
#include <QTextDocument>
#include <QTextEdit>

#include "core/files.h"
#include "fuzz_check.h"
#include "help/help_commands.h"
#include "help/help_key_stream.h"
#include "help/help_store.h"
#include "platform/frm_help.h"
#include "platform/rtf_reader.h"
#include "qt_fuzz_app.h"
#include "support/fake_window.h"

namespace {

class WindowWithFrmHelp : public FakeWindow {
 public:
  FrmHelp Form;
  HelpWindow& Help() override { return Form; }
};

struct Fixture {
  DomeState st;
  WindowWithFrmHelp win;
  QTextEdit* text = nullptr;
};

Fixture* fixture = nullptr;

// The fixture lives to the end of the process (a window must not outlive the application
// object); its folder goes with the process.
std::string fixtureFolder;
void RemoveFixtureFolder() {
  std::error_code ec;
  std::filesystem::remove_all(fixtureFolder, ec);
}

QString Lines(const QTextDocument& doc) {
  QString t = doc.toRawText();
  for (QChar& c : t)
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartOffscreenApplication();
  std::string folder = (std::filesystem::temp_directory_path() / "orbelo-fuzz-help-XXXXXX").string();
  FUZZ_CHECK(mkdtemp(folder.data()) != nullptr);
  fixtureFolder = folder;
  std::atexit(RemoveFixtureFolder);
  fixture = new Fixture;
  fixture->st.AppDir = folder + "/";
  fixture->win.Folder = fixture->st.AppDir;
  fixture->st.Phi = static_cast<float>((std::sqrt(5.0) + 1.0) / 2.0);
  fixture->st.PiValue = static_cast<float>(std::acos(-1.0));
  fixture->text = fixture->win.Form.findChild<QTextEdit*>("rtbAide");
  FUZZ_CHECK(fixture->text != nullptr);
  // The window is shown and its fonts found once, before the first input.
  fixture->win.Form.LoadRichTextData("{\\rtf1 Principes {\\b gras}}");
  fixture->win.Form.ShowModeless();
  QCoreApplication::processEvents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DomeState& st = fixture->st;
  const std::string plain(reinterpret_cast<const char*>(data), size);
  const auto sum = FirstCharacterSum("Orbelo.bin", "Orbelo.rtf");
  const std::string store = ConvertHelpBytes(plain, sum, st.Phi, st.PiValue);
  FUZZ_CHECK(store.size() == plain.size());
  FUZZ_CHECK(ConvertHelpBytes(store, sum, st.Phi, st.PiValue) == plain);
  FUZZ_CHECK(WriteFileReplacing(st.AppDir + "Orbelo.bin", store));

  QTextDocument apart;
  const bool read = ReadRtf(QByteArray::fromStdString(plain), apart);
  const QString whole = Lines(apart);

  struct Command { const char* item; const char* start; std::optional<QString> end; };
  const Command commands[] = {{"mnuPrincipes", "Principes", QString("Utilisation")},
                              {"mnuUtilisation", "Utilisation", QString("A propos")},
                              {"mnuAPropos", "A propos", std::nullopt}};
  for (const Command& c : commands) {
    RunHelpCommand(st, fixture->win, c.item);
    FUZZ_CHECK(!std::filesystem::exists(st.AppDir + "Orbelo.rtf"));
    const QString shown = Lines(*fixture->text->document());
    const qsizetype at = read ? whole.indexOf(c.start) : -1;
    if (at < 0) {
      // A message in place of the section: it names no section start of its own.
      FUZZ_CHECK(!shown.startsWith(c.start));
      continue;
    }
    QString expected = whole.mid(at);
    if (c.end) {
      const qsizetype end = expected.indexOf(*c.end);
      if (end >= 0) expected.truncate(end);
    }
    FUZZ_CHECK(shown == expected);
  }
  QCoreApplication::processEvents();
  return 0;
}
