// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a command given on the command line receives: the words that follow it and the
// options that modify it, already split by the command-line parser. A command that needs
// no window is a plain function of the core over these, writing to the two streams and
// returning the program's exit status.

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

struct CommandArgs {
  std::string command;                        // the command's option name ("table")
  std::string commandValue;                   // its value, for a command that takes one
  std::vector<std::string> words;             // the words after the options, in order
  std::map<std::string, std::string> values;  // modifier name -> its value ("radius" -> "2.5")
  std::set<std::string> flags;                // modifiers given without a value ("dual")

  bool Has(const std::string& name) const { return flags.count(name) > 0 || values.count(name) > 0; }
};

// Exit statuses shared by every command: 0 done, 1 the work failed (a file could not be
// written ...), 2 the command line itself is wrong.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

using CommandFunction = int (*)(const CommandArgs& args, std::ostream& out, std::ostream& err);
