// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The temporary folders of fixtures kept to the end of a benchmark program: removed with
// what they hold when the program ends, so that runs leave nothing behind in /tmp.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

inline void RemoveAtExit(const std::string& folder) {
  // Never destroyed, so that it still holds the folders when the exit handler runs.
  static auto* const folders = new std::vector<std::string>;
  static const bool registered = [] {
    return std::atexit([] {
      std::error_code ec;
      for (const std::string& f : *folders) std::filesystem::remove_all(f, ec);
    }) == 0;
  }();
  (void)registered;
  folders->push_back(folder);
}
