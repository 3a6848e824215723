// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A construction window for logic tests: it records each dome it is asked to show or to
// write as a mesh or as a paper model.

#include <string>
#include <vector>

#include "core/construction_window.h"

class FakeConstructionWindow : public ConstructionWindow {
 public:
  struct Call {
    int facesPerVertex, a, b;
    bool dual;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> Shown, Exported, Printed, Hubs;
  std::string Folder;  // where the last dialog would start

  void ShowDome(int facesPerVertex, int a, int b, bool dual, const std::string& folder) override {
    Shown.push_back({facesPerVertex, a, b, dual});
    Folder = folder;
  }
  void ExportMesh(int facesPerVertex, int a, int b, bool dual, const std::string& folder) override {
    Exported.push_back({facesPerVertex, a, b, dual});
    Folder = folder;
  }
  void PrintNet(int facesPerVertex, int a, int b, bool dual, const std::string& folder) override {
    Printed.push_back({facesPerVertex, a, b, dual});
    Folder = folder;
  }
  void WriteHubs(int facesPerVertex, int a, int b, bool dual, const std::string& folder) override {
    Hubs.push_back({facesPerVertex, a, b, dual});
    Folder = folder;
  }
};
