// SPDX-License-Identifier: GPL-3.0-or-later
// The construction table as the --table command and the construction window take it: N,
// a, b, the dual or not, and the radius and the cut as typed. A request is refused with
// its reason, or its table holds every row whole, only finite numbers, the radius
// as typed, and each strut as long as its chord factor times the radius.

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "construction/construction_sheet.h"
#include "construction/table_command.h"
#include "core/command_messages.h"
#include "fuzz_check.h"
#include "geometry/dome_size.h"

namespace {

// The value of a cell that holds one number with a point, or nothing.
bool NumberOf(const std::string& cell, double& value) {
  if (cell.empty()) return false;
  std::size_t i = cell[0] == '-' ? 1 : 0, digits = 0, points = 0;
  for (; i < cell.size(); ++i) {
    if (cell[i] >= '0' && cell[i] <= '9') ++digits;
    else if (cell[i] == '.') ++points;
    else return false;
  }
  if (digits == 0 || points > 1) return false;
  value = std::strtod(cell.c_str(), nullptr);
  return true;
}

bool Near(double got, double want, double tolerance) {
  return std::fabs(got - want) <= tolerance * std::fmax(1.0, std::fabs(want));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  CommandArgs args;
  args.command = "table";
  // Domes up to a = 12: the numbers are written by the same code for every dome, and the
  // table of the largest ones takes most of a second on the sanitizer build (its speed is
  // measured by a benchmark).
  const int n = 3 + data[0] % 3, a = 1 + data[1] % 12, b = data[2] % (a + 1);
  args.words = {std::to_string(n), std::to_string(a), std::to_string(b)};
  if (data[3] & 1) args.flags.insert("dual");
  const std::string typed(reinterpret_cast<const char*>(data + 4), size - 4);
  const std::size_t cut = typed.find('\n');
  const std::string radiusText = typed.substr(0, cut);
  const std::string cutText = cut == std::string::npos ? std::string() : typed.substr(cut + 1);
  if (!radiusText.empty()) args.values["radius"] = radiusText;
  if (!cutText.empty()) args.values["cut"] = cutText;

  const TableRequestReading reading = ReadTableRequest(args);
  if (!reading.request) {
    // The command says why in one French line and prints no table.
    std::ostringstream out, err;
    FUZZ_CHECK(RunTableCommand(args, out, err) == kExitUsage);
    FUZZ_CHECK(out.str().empty());
    FUZZ_CHECK(err.str() == command_messages::MessageLine(reading.reason, "table") + "\n");
    FUZZ_CHECK(!reading.reason.empty());
    return 0;
  }
  const DomeRequest& request = *reading.request;
  FUZZ_CHECK(std::isfinite(request.radiusMetres) && request.radiusMetres > 0);
  FUZZ_CHECK(request.cutFraction > 0 && request.cutFraction <= 1);
  if (!radiusText.empty()) FUZZ_CHECK(request.radiusMetres == *ParseRadius(radiusText));

  const ConstructionSheet sheet = BuildConstructionSheet(request);
  bool radiusShown = false;
  for (const SheetSection& section : sheet.sections) {
    for (const auto& row : section.rows) {
      FUZZ_CHECK(row.size() == kColumnCount);
      for (const std::string& cell : row)
        FUZZ_CHECK(cell.find("inf") == std::string::npos && cell.find("nan") == std::string::npos);
      double value = 0;
      if (row[kColType] == "rayon (m)") {
        FUZZ_CHECK(NumberOf(row[kColDescription], value));
        FUZZ_CHECK(Near(value, request.radiusMetres, 1e-6));
        radiusShown = true;
      }
      double chord = 0, length = 0;
      if (row[kColTable] == "entretoises" && NumberOf(row[kColChordFactor], chord)) {
        FUZZ_CHECK(chord > 0 && chord <= 2);
        FUZZ_CHECK(NumberOf(row[kColLength], length));
        // The factor is shown to five places: the length agrees to that much, and to 0.1 mm.
        FUZZ_CHECK(std::fabs(length - chord * request.radiusMetres * 1000) <=
                   0.06 + 6e-6 / chord * length);
      }
    }
  }
  FUZZ_CHECK(radiusShown);

  // The file of it: CR LF lines. (Built once: the largest dome's table is a good part of a
  // second on the sanitizer build.)
  const std::string csv = SheetCsv(sheet);
  FUZZ_CHECK(csv.size() >= 2 && csv.compare(csv.size() - 2, 2, "\r\n") == 0);
  return 0;
}
