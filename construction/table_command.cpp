// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction/table_command.h"

#include <charconv>

#include "construction/construction_choices.h"
#include "core/command_messages.h"
#include "geometry/dome_size.h"
#include "geometry/dome_parameters.h"

namespace {

// Turns the words and options of a table command into a dome request, then prints that dome's
// construction sheet as CSV. Reading stops at the first fault and hands back its French reason in
// place of a request, so output starts only once the whole line has been accepted. The option-name
// check stands apart from the value parsing, which lets another command share the latter.
const char kThreeWords[] = "il faut trois nombres entiers : N a b";
// The option's name goes between these halves, so OneLine finds a complete « » pair and shortens a
// long name.
const char kNotWithTable[] = "l'option « --";
const char kNotWithTableEnd[] = " » ne s'emploie pas avec --table";

// The whole word must be a number that fits an int: "12" gives 12, while "12x" stops before its
// end, and "+3", " 3" or an overflowing value make from_chars fail.
std::optional<int> WholeNumber(const std::string& word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || word.empty()) return std::nullopt;
  return value;
}

TableRequestReading Refused(std::string reason) { return {std::nullopt, std::move(reason)}; }

}  // namespace

TableRequestReading ReadTableRequest(const CommandArgs& args) {
  // Flags and valued options are checked separately, so "dual" given with a value is refused.
  for (const std::string& flag : args.flags)
    if (flag != "dual" && flag != "decimal-comma") return Refused(kNotWithTable + flag + kNotWithTableEnd);
  for (const auto& [name, value] : args.values)
    if (name != "radius" && name != "cut" && name != "allowance" && name != "stock" && name != "base" && name != "riser")
      return Refused(kNotWithTable + name + kNotWithTableEnd);
  return ReadDomeRequest(args);
}

TableRequestReading ReadDomeRequest(const CommandArgs& args) {
  if (args.words.size() != 3) return Refused(kThreeWords);
  const std::optional<int> n = WholeNumber(args.words[0]), a = WholeNumber(args.words[1]), b = WholeNumber(args.words[2]);
  if (!n || !a || !b) return Refused(kThreeWords);
  if (auto reason = DomeParametersReason(*n, *a, *b)) return Refused(*reason);

  DomeRequest request;
  request.facesPerVertex = *n, request.a = *a, request.b = *b;
  request.dual = args.flags.count("dual") > 0;
  if (const auto it = args.values.find("radius"); it != args.values.end()) {
    const std::optional<double> radius = ParseRadius(it->second);
    if (!radius) return Refused(BadRadiusReason(it->second));
    request.radiusMetres = *radius;
  }
  if (const auto it = args.values.find("cut"); it != args.values.end()) {
    const std::optional<double> cut = ParseCutFraction(it->second);
    if (!cut) return Refused(BadCutReason(it->second));
    request.cutFraction = *cut;
    request.cutText = it->second;
  }
  // One row per length option; a new one must also be named in ReadTableRequest, or the table
  // command refuses it before reaching here.
  const struct {
    const char* name;
    std::optional<double> (*parse)(const std::string&);
    std::string (*reason)(const std::string&);
    double BuilderValues::*value;
  } lengths[] = {{"allowance", ParseAllowance, BadAllowanceReason, &BuilderValues::allowanceMm},
                 {"stock", ParseStockLength, BadStockReason, &BuilderValues::stockMm},
                 {"riser", ParseRiser, BadRiserReason, &BuilderValues::riserMm}};
  for (const auto& length : lengths) {
    const auto it = args.values.find(length.name);
    // An absent option leaves the default of BuilderValues.
    if (it == args.values.end()) continue;
    const std::optional<double> value = length.parse(it->second);
    if (!value) return Refused(length.reason(it->second));
    request.builder.*length.value = *value;
  }
  if (const auto it = args.values.find("base"); it != args.values.end()) {
    if (it->second != "flat" && it->second != "cut") return Refused(BadBaseReason(it->second));
    request.builder.flatBase = it->second == "flat";
  }
  return {request, ""};
}

int RunTableCommand(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  const TableRequestReading reading = ReadTableRequest(args);
  if (!reading.request) return command_messages::RefuseCommand(err, reading.reason, "table");
  out << SheetCsv(BuildConstructionSheet(*reading.request), args.flags.count("decimal-comma") ? CsvStyle::French : CsvStyle::Plain);
  // Flushing before the test lets a write error still held in the buffer turn into exit status 1.
  out.flush();
  return out ? kExitDone : kExitFailed;
}
