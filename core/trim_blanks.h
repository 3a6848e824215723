// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Blanks around a text, as the fixed-width rows and the page lines are padded with them.

#include <string>

// The text without its leading and trailing blanks (spaces only: a tab stays).
inline std::string TrimBlanks(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}
