#pragma once
// File names of the program are UTF-8 texts; the file system wants paths.

#include <filesystem>
#include <string>

inline std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
