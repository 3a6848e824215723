// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/export_command.h"

#include <charconv>
#include <optional>
#include <string>

#include "core/command_messages.h"
#include "core/files.h"
#include "geometry/dome_parameters.h"
#include "geometry/dome_size.h"
#include "output/meshes/mesh_export.h"
#include "output/meshes/mesh_file.h"

namespace {

// Turns the words and options of one command line into a mesh request and has the dome written to
// the named file. The three numbers are converted one at a time and then judged together as a
// dome; the options come next, and the file name's ending is checked last before writing. The
// first check that fails ends the command with its message, so ExportDomeMesh is reached only with
// arguments that passed.
constexpr const char* kUsage = " (Orbelo --export FICHIER N a b [--dual] [--cut F] [--radius R])";

// A plain whole number: digits with an optional minus, no blank or decimal part.
std::optional<int> Whole(const std::string& word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars stops at the first character it cannot use, so the comparison with the end refuses
  // "3x" and "3.0". A leading blank or plus, or a number too large for int, comes back as an
  // error.
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Every message in the command line's one style, naming the command.
int Refuse(std::ostream& err, const std::string& what) { return command_messages::RefuseCommand(err, what, "export"); }

}  // namespace

int RunExportCommand(const CommandArgs& args, std::ostream&, std::ostream& err) {
  // This must come before the loop below, which reads words 0 to 2 without looking at the size
  // again.
  if (args.words.size() != 3) return Refuse(err, std::string("il faut N, a et b après le nom du fichier") + kUsage);
  const char* names[3] = {"N", "a", "b"};
  int numbers[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const std::optional<int> value = Whole(args.words[i]);
    if (!value) return Refuse(err, NotAWholeNumberReason(names[i], command_messages::Quoted(args.words[i])));
    numbers[i] = *value;
  }
  if (auto problem = DomeParametersProblem(numbers[0], numbers[1], numbers[2])) return Refuse(err, *problem);

  MeshExportRequest request{numbers[0], numbers[1], numbers[2], DomeShape::Normal, 1, 1};
  if (args.flags.count("dual")) request.shape = DomeShape::Dual;
  if (auto text = args.values.find("cut"); text != args.values.end()) {
    const std::optional<double> cut = ParseCutFraction(text->second);
    if (!cut) {
      return Refuse(err, CutFractionRefusal(text->second) + ".");
    }
    request.cut = *cut;
  }
  if (auto text = args.values.find("radius"); text != args.values.end()) {
    const std::optional<double> radius = ParseRadius(text->second);
    if (!radius) return Refuse(err, "le rayon « " + text->second + " » n'est pas " + RadiusRangeText() + ".");
    request.radius = *radius;
  }

  const std::string& path = args.commandValue;
  if (!MeshFormatOf(path)) return Refuse(err, MeshEndingMessage(NameAndFolder(path).first));
  const std::optional<std::string> problem = ExportDomeMesh(path, request);
  // An empty result means success; otherwise it holds the text to print.
  if (!problem) return kExitDone;
  return command_messages::FailCommand(err, *problem, "export");  // a file that could not be written
}
