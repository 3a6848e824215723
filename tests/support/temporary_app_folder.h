// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh temporary folder as the application folder of a record for the length of one
// test, so that what a drawing writes (frames, pictures) lands there, not in the folder the
// tests are run from; removed with what it holds.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/dome_state.h"

class TemporaryAppFolder {
 public:
  explicit TemporaryAppFolder(DomeState& st) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbelo-drawing-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "no temporary folder";
      return;
    }
    folder_ = pattern;
    st.AppDir = pattern + "/";
  }
  ~TemporaryAppFolder() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  TemporaryAppFolder(const TemporaryAppFolder&) = delete;
  TemporaryAppFolder& operator=(const TemporaryAppFolder&) = delete;

 private:
  std::string folder_;
};
