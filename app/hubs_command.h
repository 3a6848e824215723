// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command "--hubs FOLDER N a b [--dual] [--cut F] [--strut-diameter MM]
// [--socket-depth MM] [--wall MM]": the dome's hubs to print written into FOLDER without
// any window. Status 0 when written (the list on out), 1 when the files could not be
// written, 2 for wrong arguments (nothing written); each refusal is one French line on err.

#include <ostream>

#include "core/command_args.h"

int RunHubsCommand(const CommandArgs& args, std::ostream& out, std::ostream& err);
