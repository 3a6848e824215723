#pragma once
// The command line, read once before any window exists. Help, version and the commands
// that need no window run here and end the program; anything else opens the window.

#include <QStringList>
#include <optional>
#include <ostream>

// Reads the arguments (the program's name first, as in argv). Returns the exit status when
// the program is to end without a window (help, version, a command, a wrong command line),
// or nothing when the window is to open.
std::optional<int> RunCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& err);

// argv as Qt text, decoded from the system's 8-bit character set.
QStringList ArgumentsOf(int argc, char** argv);
