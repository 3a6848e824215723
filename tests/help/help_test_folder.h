// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh application folder for one help test, removed afterwards, with small helpers
// to write and read its files.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/dome_state.h"
#include "core/files.h"

class HelpTestFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() /
           ("orbelo-help-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(dir_);
    st.AppDir = dir_.string() + "/";
    // Phi and PiValue as the start-up stores them.
    st.Phi = static_cast<float>((std::sqrt(5.0) + 1.0) / 2.0);
    st.PiValue = static_cast<float>(std::acos(-1.0));
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string PathOf(const std::string& name) const { return st.AppDir + name; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }
  // Whether a write cut short left a temporary file of the program in the folder.
  bool HasTemporary() const {
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      const std::u8string name = e.path().filename().u8string();
      if (IsTemporaryName(std::string(name.begin(), name.end()))) return true;
    }
    return false;
  }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read(const std::string& name) const { return ReadPath(PathOf(name)); }
  static std::string ReadPath(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  DomeState st;

 private:
  std::filesystem::path dir_;
};
