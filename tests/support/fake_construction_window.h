#pragma once
// A construction window for logic tests: it records each dome it is asked to show or to
// write as a mesh.

#include <vector>

#include "core/construction_window.h"

class FakeConstructionWindow : public ConstructionWindow {
 public:
  struct Call {
    int facesPerVertex, a, b;
    bool dual;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> Shown, Exported;

  void ShowDome(int facesPerVertex, int a, int b, bool dual) override { Shown.push_back({facesPerVertex, a, b, dual}); }
  void ExportMesh(int facesPerVertex, int a, int b, bool dual) override {
    Exported.push_back({facesPerVertex, a, b, dual});
  }
};
