// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/hubs_command.h"

#include <charconv>
#include <optional>
#include <string>

#include "core/command_messages.h"
#include "core/numbers.h"
#include "geometry/dome_parameters.h"
#include "geometry/dome_size.h"
#include "output/meshes/hub_files.h"

namespace {

// Checks a command line, builds the printable hubs of the dome it describes, writes them into the
// folder and lists them on out. Arguments are gathered into one HubsRequest, which then serves the
// building, the file contents and the list alike, so the three describe the same dome.
// WriteHubFiles is called only after the building has succeeded, and the list is printed only
// after the files are written.
constexpr const char* kCommand = "hubs";
constexpr const char* kUsage =
    " (Orbelo --hubs DOSSIER N a b [--dual] [--cut F] [--strut-diameter MM] [--socket-depth MM] [--wall MM])";

std::optional<int> Whole(const std::string& word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up: "12" gives 12, while "12mm" stops after the digits and gives
  // nothing. An empty word or a value beyond int gives nothing too.
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

int Refuse(std::ostream& err, const std::string& what) { return command_messages::RefuseCommand(err, what, kCommand); }

// One row per option in millimetres. The pointer to member says which setting the number goes
// into, so a single loop can read them all; a new measure also needs its name in the list of
// accepted options in RunHubsCommand.
struct Measure {
  const char* option;
  const char* what;  // as the message names it
  double HubPrintSettings::*field;
};

}  // namespace

int RunHubsCommand(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  // Options that other commands use, such as --radius, are refused by name here rather than
  // silently ignored.
  for (const std::string& flag : args.flags)
    if (flag != "dual") return Refuse(err, "l'option « --" + flag + " » ne s'emploie pas avec --hubs");
  for (const auto& [name, value] : args.values)
    if (name != "cut" && name != "strut-diameter" && name != "socket-depth" && name != "wall")
      return Refuse(err, "l'option « --" + name + " » ne s'emploie pas avec --hubs");
  // The loop below indexes words 0 to 2 and relies on this count.
  if (args.words.size() != 3) return Refuse(err, std::string("il faut N, a et b après le dossier") + kUsage);
  if (args.commandValue.empty()) return Refuse(err, std::string("il faut un dossier où écrire les moyeux") + kUsage);
  const char* names[3] = {"N", "a", "b"};
  int numbers[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const std::optional<int> value = Whole(args.words[std::size_t(i)]);
    if (!value) return Refuse(err, NotAWholeNumberReason(names[i], command_messages::Quoted(args.words[std::size_t(i)])));
    numbers[i] = *value;
  }
  if (auto problem = DomeParametersProblem(numbers[0], numbers[1], numbers[2])) return Refuse(err, *problem);

  HubsRequest request;
  request.dome.facesPerVertex = numbers[0], request.dome.a = numbers[1], request.dome.b = numbers[2];
  request.dome.dual = args.flags.count("dual") > 0;
  if (auto text = args.values.find("cut"); text != args.values.end()) {
    const std::optional<double> cut = ParseCutFraction(text->second);
    if (!cut) {
      return Refuse(err, CutFractionRefusal(text->second) + ".");
    }
    request.dome.cutFraction = *cut;
    // The text as typed is kept beside the number it was read as.
    request.dome.cutText = text->second;
  }
  const Measure measures[] = {{"strut-diameter", "le diamètre des entretoises", &HubPrintSettings::strutDiameter},
                              {"socket-depth", "la profondeur des douilles", &HubPrintSettings::socketDepth},
                              {"wall", "l'épaisseur de paroi", &HubPrintSettings::wall}};
  for (const Measure& m : measures) {
    const auto text = args.values.find(m.option);
    // An option that is absent leaves the default of HubPrintSettings in place.
    if (text == args.values.end()) continue;
    const std::optional<double> value = ParseNumber(text->second);
    if (!value) return Refuse(err, std::string(m.what) + " « " + text->second + " » n'est pas un nombre de millimètres.");
    // Only the form of the number has been checked at this point; it goes into the request as
    // typed, with no range applied here. The member is picked by m.field, so "--wall 3" sets
    // settings.wall to 3.
    request.settings.*m.field = *value;
  }

  const PrintableHubsBuilding built = BuildPrintableHubs(request);
  if (!built.hubs) {
    // usage separates a request that cannot be accepted from a failure while building: the first
    // is reported as wrong arguments, the second as a failed command.
    if (built.usage) return Refuse(err, built.problem);
    return command_messages::FailCommand(err, built.problem, kCommand);
  }
  if (auto problem = WriteHubFiles(args.commandValue, HubFiles(request, *built.hubs)))
    return command_messages::FailCommand(err, *problem, kCommand);
  out << HubListText(request, *built.hubs);
  out.flush();
  // The flush brings out a write error that buffering would hide. If the list could not be printed
  // the command counts as failed, although the hub files are already in the folder.
  return out ? kExitDone : kExitFailed;
}
