// SPDX-License-Identifier: GPL-3.0-or-later
// make_manual_page TEMPLATE OUTPUT VERSION DATE
// Writes the manual page: the hand-written roff of TEMPLATE, with its lines "@SYNOPSIS@"
// and "@OPTIONS@" replaced by the program's own option table (the lines "--help" prints),
// so that the page and the help never differ, and "@VERSION@" and "@DATE@" filled in.
// The page is UTF-8, as its first line tells the man readers.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/command_line.h"

namespace {

// A text of the table as roff: backslashes shown as such, dashes as the minus sign of an
// option (so that a search for "--cut" in the page finds it), and a dot or an apostrophe
// at the start of a line kept as text.
std::string Roff(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      out += "\\e";
    } else if (c == ' ' && i + 1 < text.size() && (text[i + 1] == ':' || text[i + 1] == ';')) {
      out += "\\~";  // French puts a space before these signs, one that never breaks
    } else if (c == '-' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '-' || text[i - 1] == '(')) {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// "--export FICHIER N a b": the names in bold, the words the user supplies in italics.
// Alternatives ("-h, --help") are joined by SEPARATOR.
std::string Formatted(const std::string& left, const std::string& separator) {
  std::string out;
  bool first = true;
  for (std::string word : Words(left)) {
    const bool alternative = !word.empty() && word.back() == ',';
    if (alternative) word.pop_back();
    if (!first) out += " ";
    first = false;
    out += (word[0] == '-' ? "\\fB\\%" : "\\fI") + Roff(word) + "\\fR";  // an option is never hyphenated
    if (alternative) {
      out += separator + " ";
      first = true;
    }
  }
  return out;
}

std::string Synopsis() {
  std::string out = ".B Orbelo\n";
  for (const OptionHelpLine& line : OptionHelpLines()) {
    if (line.modifier) continue;
    out += ".br\n\\fBOrbelo\\fR " + Formatted(line.left, " |");
    if (line.command) out += " [\\fIoption\\fR]\\|.\\|.\\|.";
    out += "\n";
  }
  return out;
}

std::string OptionList() {
  std::string out;
  for (const OptionHelpLine& line : OptionHelpLines()) {
    out += ".TP\n" + Formatted(line.left, ",") + "\n" + Roff(line.description) + "\n";
  }
  return out;
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: make_manual_page TEMPLATE OUTPUT VERSION DATE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "make_manual_page: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream page;
  for (std::string line; std::getline(in, line);) {
    if (line == "@SYNOPSIS@") {
      page << Synopsis();
    } else if (line == "@OPTIONS@") {
      page << OptionList();
    } else {
      page << line << "\n";
    }
  }
  std::string text = page.str();
  Replace(text, "@VERSION@", argv[3]);
  Replace(text, "@DATE@", argv[4]);
  std::ofstream out(argv[2], std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "make_manual_page: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
