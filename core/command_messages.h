// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one style of every message the command line prints, whichever command prints it:
//
//     Orbelo : <message>                  a fault of the line itself, or of an option
//     Orbelo : --table : <message>        a fault inside the words of a command
//
// one line on standard error, the words typed quoted in « » and echoed at most
// kEchoLimit characters (an ellipsis after them), never a line break of the argument.
// A command builds its reason as it likes (a message of the window will do: its line
// breaks, its straight quotes and its closing «Désolé !» are put in this style here) and
// ends with RefuseCommand or FailCommand.

#include <cstddef>
#include <ostream>
#include <string>

#include "core/command_args.h"

namespace command_messages {

inline constexpr const char* kProgram = "Orbelo";
inline constexpr std::size_t kEchoLimit = 80;
// Said after a fault of the line, so that the user knows where the options are told.
inline constexpr const char* kSeeHelp = " ; « Orbelo --help » donne les options.";

// The length of a UTF-8 sequence that starts at text[i], or 0 when none starts there.
inline std::size_t SequenceAt(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  if (length == 2 && c < 0xC2) return 0;                                   // overlong
  if (length == 3 && c == 0xE0 && byte(i + 1) < 0xA0) return 0;            // overlong
  if (length == 3 && c == 0xED && byte(i + 1) >= 0xA0) return 0;           // a surrogate
  if (length == 4 && (c > 0xF4 || (c == 0xF0 && byte(i + 1) < 0x90) || (c == 0xF4 && byte(i + 1) >= 0x90))) return 0;
  return length;
}

// What the user typed, as a message shows it: valid UTF-8 (a byte that is not becomes
// «�»), control characters and line breaks as blanks, at most kEchoLimit characters.
inline std::string Echo(const std::string& typed) {
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < typed.size();) {
    if (characters == kEchoLimit) return shown + "…";
    const std::size_t length = SequenceAt(typed, i);
    if (length == 0) {
      shown += "\xEF\xBF\xBD";
      ++i;
    } else if (length == 1 && (static_cast<unsigned char>(typed[i]) < 0x20 || typed[i] == 0x7F)) {
      shown += ' ';
      ++i;
    } else {
      shown.append(typed, i, length);
      i += length;
    }
    ++characters;
  }
  return shown;
}

// An argument in the messages' quotes: « 5/9 ».
inline std::string Quoted(const std::string& typed) { return "« " + Echo(typed) + " »"; }

// A reason in the command line's style: one line, each piece between « » or straight
// quotes echoed as Quoted does, the window's closing «Désolé !» dropped.
inline std::string OneLine(const std::string& reason) {
  static const std::string kOpen = "« ", kClose = " »", kSorry = "Désolé !";
  std::string text = reason;
  // The window's messages end with a line break and «Désolé !»; a line of the terminal does not.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) text.pop_back();
  if (text.size() >= kSorry.size() && text.compare(text.size() - kSorry.size(), kSorry.size(), kSorry) == 0) {
    text.erase(text.size() - kSorry.size());
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) text.pop_back();
  }
  std::string line;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t start = std::string::npos, end = std::string::npos, closeLength = 0;
    if (text[i] == '"') {
      start = i + 1;
      end = text.find('"', start);
      closeLength = 1;
    } else if (text.compare(i, kOpen.size(), kOpen) == 0) {
      start = i + kOpen.size();
      end = text.find(kClose, start);
      closeLength = kClose.size();
    }
    if (start != std::string::npos && end != std::string::npos) {
      line += Quoted(text.substr(start, end - start));
      i = end + closeLength;
      continue;
    }
    // Outside quotes: line breaks and tabs become blanks, other bytes pass as Echo shows them.
    const std::size_t length = SequenceAt(text, i);
    line += length == 0 ? std::string("\xEF\xBF\xBD") : Echo(text.substr(i, length));
    i += length == 0 ? 1 : length;
  }
  return line;
}

// «Orbelo : <reason>» and, for a command, «Orbelo : --table : <reason>».
inline std::string MessageLine(const std::string& reason, const std::string& command = "") {
  std::string line = std::string(kProgram) + " : ";
  if (!command.empty()) line += "--" + command + " : ";
  return line + OneLine(reason);
}

// Prints the fault of the command line and returns the usage status (2).
inline int RefuseCommand(std::ostream& err, const std::string& reason, const std::string& command = "") {
  err << MessageLine(reason, command) << '\n';
  err.flush();
  return kExitUsage;
}

// Prints why the work failed (a file that could not be written) and returns 1.
inline int FailCommand(std::ostream& err, const std::string& reason, const std::string& command = "") {
  err << MessageLine(reason, command) << '\n';
  err.flush();
  return kExitFailed;
}

}  // namespace command_messages
