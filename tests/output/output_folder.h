// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh temporary folder as the application folder of one test, removed afterwards, and
// the small file helpers the checks need.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/dome_state.h"
#include "support/fake_canvas.h"
#include "support/fake_window.h"

inline std::filesystem::path U8(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

class OutputFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbelo-output-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern + "/";
    st.AppDir = dir;
    win.Folder = dir;
  }
  void TearDown() override {
    std::error_code ec;
    // Read-only files go with their folder; give the folder back its rights first.
    std::filesystem::permissions(U8(dir), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(U8(dir), ec);
  }

  // Only this step selected, for N, a and b.
  void Select(int step, int n, int a, int b) {
    for (int k = 1; k <= 7; ++k) st.StepOn(k) = k == step ? 1 : 0;
    st.FacesPerVertex = static_cast<std::int16_t>(n);
    st.LatticeA = static_cast<std::int16_t>(a);
    st.LatticeB = static_cast<std::int16_t>(b);
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(U8(dir + name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(U8(dir + name), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(U8(dir + name)); }
  // Names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(U8(dir))) {
      std::u8string n = e.path().filename().u8string();
      names.emplace_back(n.begin(), n.end());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir;
  DomeState st;
  FakeWindow win;
};

// A canvas that writes a small file where it is asked to save, as the real canvas does.
class SavingCanvas : public FakeCanvas {
 public:
  bool SaveCanvasBmp(const std::string& path) override {
    FakeCanvas::SaveCanvasBmp(path);
    if (!SaveSucceeds) return false;
    std::ofstream out(U8(path), std::ios::binary);
    out << "BM picture";
    return static_cast<bool>(out);
  }
};

// Splits a text at CR LF; a text that does not end with CR LF gives a last piece "<no CR LF>".
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back("<no CR LF>" + text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}
