// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sheet_command.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <string>

#include "construction/net.h"
#include "construction/table_command.h"
#include "core/command_messages.h"
#include "output/file_write.h"
#include "platform/builder_sheet.h"

namespace {

// Turns the parsed arguments into one PDF on disk, with no window. The options, the file's ending,
// the paper and the dome request are checked in that order, and the first one that fails ends the
// command with its reason. Only then is a GUI application made if needed, the dome built, the
// sheet composed in memory and the file saved.
const char kCommand[] = "sheet";

int Refuse(std::ostream& err, const std::string& reason) { return command_messages::RefuseCommand(err, reason, kCommand); }

bool EndsWithPdf(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ending = path.substr(path.size() - 4);
  for (char& c : ending)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  // A bare ending is no file name: in "out/.pdf" the last slash sits at size - 5 = 3, so it is
  // refused. For ".pdf" alone, size - 5 wraps round to npos, which is also what the search gives
  // when there is no slash, so it is refused too.
  return ending == ".pdf" && path.find_last_of('/') != path.size() - 5;
}

}  // namespace

int RunSheetCommand(const CommandArgs& args, std::ostream&, std::ostream& err) {
  for (const std::string& flag : args.flags)
    if (flag != "dual") return Refuse(err, "l'option « --" + flag + " » ne s'emploie pas avec --sheet");
  for (const auto& [name, value] : args.values)
    if (name != "radius" && name != "cut" && name != "allowance" && name != "stock" && name != "base" && name != "riser" &&
        name != "paper")
      return Refuse(err, "l'option « --" + name + " » ne s'emploie pas avec --sheet");
  const std::string& path = args.commandValue;
  if (!EndsWithPdf(path))
    return Refuse(err, "le fichier " + command_messages::Quoted(path) + " doit avoir la terminaison .pdf");
  // The paper is spelt as for the net: A4, A3 or Letter, in any case.
  QPageSize paper(QPageSize::A4);
  if (const auto it = args.values.find("paper"); it != args.values.end()) {
    const std::optional<NetPaper> chosen = ParseNetPaper(it->second);
    if (!chosen) return Refuse(err, BadNetPaperReason(it->second));
    paper = QPageSize(*chosen == NetPaper::A3 ? QPageSize::A3 : *chosen == NetPaper::Letter ? QPageSize::Letter : QPageSize::A4);
  }
  const TableRequestReading reading = ReadDomeRequest(args);
  if (!reading.request) return Refuse(err, reading.reason);

  // The fonts of the sheet need a GUI application; with no display, the offscreen one,
  // whose remarks on the session are no business of the command's.
  std::unique_ptr<QGuiApplication> app;
  // Qt allows one application object per process, so one that already exists is used as it is.
  if (!QGuiApplication::instance()) {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    // QGuiApplication keeps references to argc and argv and may edit them, so they are static and
    // writable, and outlive app.
    static int argc = 3;
    static char name[] = "Orbelo", platform[] = "-platform", offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  const DomeRequest& request = *reading.request;
  const BuilderDome dome = BuildBuilderDome(request);
  // The whole PDF is held in bytes before the path is touched, so a failure to save is reported on
  // its own.
  const std::string bytes = BuilderSheetPdf(request, dome, SheetOfBuilderDome(request, dome), PictureView{}, paper);
  if (const std::optional<std::string> problem = SaveChosenFile(path, bytes)) return command_messages::FailCommand(err, *problem, kCommand);
  return kExitDone;
}
