// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command "--export FILE N a b [--dual] [--cut F] [--radius R]": the dome written as a
// mesh file without any window. Status 0 when written, 1 when the file could not be
// written, 2 for wrong arguments; each refusal is one French line on err.

#include <ostream>

#include "core/command_args.h"

int RunExportCommand(const CommandArgs& args, std::ostream& out, std::ostream& err);
