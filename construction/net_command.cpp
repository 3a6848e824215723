// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction/net_command.h"

#include <charconv>

#include "core/files.h"
#include "geometry/dome_parameters.h"
#include "geometry/dome_size.h"

namespace {

// Turns the parsed words and options of a --net command into either a complete request with its
// output path and file kind, or a one-line French reason. Checks run in a fixed order and the
// first failure ends the reading, so only one problem is reported at a time. A refused reading
// carries no request, which is how a caller tells the two outcomes apart.
std::optional<int> Whole(const std::string& word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be consumed: "12x" stops early and is refused, as is a number too large
  // for int. "-3" passes here, so ranges are left to the caller.
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

NetCommandReading Refused(std::string reason) {
  NetCommandReading reading;
  reading.reason = std::move(reason);
  return reading;
}

}  // namespace

std::optional<NetFileKind> NetFileKindOf(const std::string& path) {
  // The comparisons below are exact and lower-case, so matching "x.PDF" rests on FileEnding.
  const std::string ending = FileEnding(path);
  if (ending == ".pdf") return NetFileKind::Pdf;
  if (ending == ".svg") return NetFileKind::Svg;
  return std::nullopt;
}

std::string NetSvgPagePath(const std::string& path, int page) {
  const std::size_t dot = EndingStart(path);
  if (dot == std::string::npos) return path + "-" + std::to_string(page) + ".svg";
  // The ending is kept as typed: "patron.SVG" with page 2 gives "patron-2.SVG".
  return path.substr(0, dot) + "-" + std::to_string(page) + path.substr(dot);
}

NetCommandReading ReadNetCommand(const CommandArgs& args) {
  // Options not used here are refused rather than silently ignored; a new one must be added to
  // these lists as well as read below.
  for (const std::string& flag : args.flags)
    if (flag != "dual") return Refused("l'option « --" + flag + " » ne s'emploie pas avec --net");
  for (const auto& [name, value] : args.values)
    if (name != "cut" && name != "diameter" && name != "paper")
      return Refused("l'option « --" + name + " » ne s'emploie pas avec --net");
  if (args.words.size() != 3) return Refused("il faut N, a et b après le nom du fichier");
  const char* names[3] = {"N", "a", "b"};
  int numbers[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const std::optional<int> value = Whole(args.words[std::size_t(i)]);
    if (!value) return Refused(std::string(names[i]) + " doit être un nombre entier, pas « " + args.words[std::size_t(i)] + " »");
    numbers[i] = *value;
  }
  if (auto reason = DomeParametersReason(numbers[0], numbers[1], numbers[2])) return Refused(*reason);

  NetCommandReading reading;
  NetRequest request;
  request.facesPerVertex = numbers[0], request.a = numbers[1], request.b = numbers[2];
  request.dual = args.flags.count("dual") > 0;
  // An absent option leaves the request's default in place.
  if (const auto it = args.values.find("cut"); it != args.values.end()) {
    const std::optional<double> cut = ParseCutFraction(it->second);
    if (!cut) {
      return Refused(CutFractionRefusal(it->second));
    }
    request.cutFraction = *cut;
    request.cutText = it->second;
  }
  if (const auto it = args.values.find("diameter"); it != args.values.end()) {
    const std::optional<double> diameter = ParseNetDiameter(it->second);
    if (!diameter) return Refused(BadNetDiameterReason(it->second));
    request.diameterMm = *diameter;
  }
  if (const auto it = args.values.find("paper"); it != args.values.end()) {
    const std::optional<NetPaper> paper = ParseNetPaper(it->second);
    if (!paper) return Refused(BadNetPaperReason(it->second));
    request.paper = *paper;
  }
  const std::optional<NetFileKind> kind = NetFileKindOf(args.commandValue);
  if (!kind) return Refused("le nom « " + args.commandValue + " » doit finir par .pdf ou .svg");
  // Filled only once every check has passed, so a request is never half read.
  reading.request = request;
  reading.path = args.commandValue;
  reading.kind = *kind;
  return reading;
}
