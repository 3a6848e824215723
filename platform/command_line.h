// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line, read once before any window exists. Help, version and the commands
// that need no window run here and end the program; anything else opens the window.
// The words are taken as the bytes the system gave them: a file name that is not UTF-8
// reaches the file system unchanged.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What the command line asks of the window it lets open.
struct WindowOptions {
  bool reset = false;  // --reset: start from the defaults and forget the kept settings
};

// Reads the arguments (the program's name first, as in argv). Returns the exit status when
// the program is to end without a window (help, version, a command, a wrong command line),
// or nothing when the window is to open. Qt's own options (-style, -platform, …) are let
// by for the application, which reads them from argv.
std::optional<int> RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                                  WindowOptions* window = nullptr);

// argv as it stands, byte for byte.
std::vector<std::string> ArgumentsOf(int argc, char** argv);

// Qt's standard option at arguments[i], with or without its value: how many arguments it
// takes (1 or 2), or 0 when arguments[i] is none of them. -1 when its value is missing.
int QtOptionLength(const std::vector<std::string>& arguments, std::size_t i);

// The options as "--help" lists them, in its order, for the manual page built from them:
// the help's left column ("-h, --help", "--cut F", "--export FICHIER N a b") and its
// description; a command runs without the window, a modifier shapes a command.
struct OptionHelpLine {
  std::string left;
  std::string description;
  bool command = false;
  bool modifier = false;
};
std::vector<OptionHelpLine> OptionHelpLines();
