// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// «Orbelo --table N a b [--radius R] [--cut F] [--dual] [--allowance MM] [--stock MM]
// [--base flat|cut] [--riser MM] [--decimal-comma]»: the construction table as CSV on the
// standard output, with no window.

#include <optional>
#include <ostream>
#include <string>

#include "construction/construction_sheet.h"
#include "core/command_args.h"

// The request read from the command's words and options, or the one-line French reason
// why it cannot be read.
struct TableRequestReading {
  std::optional<DomeRequest> request;
  std::string reason;
};
TableRequestReading ReadTableRequest(const CommandArgs& args);
// The same without the check of which options are given, for a command with options of
// its own (the sheet).
TableRequestReading ReadDomeRequest(const CommandArgs& args);

// Prints the CSV and returns 0, or prints the reason on err and returns 2.
int RunTableCommand(const CommandArgs& args, std::ostream& out, std::ostream& err);
