// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// «Orbelo --sheet FILE.pdf N a b [--dual] [--cut F] [--radius R] [--allowance MM]
// [--stock MM] [--base flat|cut] [--riser MM] [--paper A4|A3|Letter]»: the builder's sheet
// of the dome as a PDF file, with no window.

#include <ostream>

#include "core/command_args.h"

// Writes the file and returns 0; a wrong argument gets one French line and 2, a file that
// cannot be written one line and 1.
int RunSheetCommand(const CommandArgs& args, std::ostream& out, std::ostream& err);
