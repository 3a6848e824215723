// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/construction_menu.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/construction_window.h"
#include "core/numbers.h"
#include "geometry/dome_parameters.h"

namespace {

struct BoxDome {
  int facesPerVertex = 5, a = 1, b = 0;
};

// N, a and b from their boxes, or nothing after the message. A number that is not whole
// is taken, as the Draw command takes it, to its nearest whole number, and the note says so.
std::optional<BoxDome> DomeOfTheBoxes(Window& win) {
  const char* boxes[3] = {"txtN", "txta", "txtb"};
  const char* names[3] = {"N", "a", "b"};
  int values[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const std::string typed = win.Text(boxes[i]);
    const std::optional<double> value = ParseNumber(typed);
    if (!value) {
      win.ShowMessage(NotAWholeNumberReason(names[i], "« " + typed + " »") + "\rDésolé !");
      return std::nullopt;
    }
    if (const std::optional<Message> note = RoundedNumberNote(names[i], typed)) win.Tell(*note);
    values[i] = int(std::clamp(RoundHalfEven(*value), -1e6, 1e6));  // far out of range stays out of range
  }
  if (const std::optional<std::string> problem = DomeParametersProblem(values[0], values[1], values[2])) {
    win.ShowMessage(*problem + "\rDésolé !");
    return std::nullopt;
  }
  return BoxDome{values[0], values[1], values[2]};
}

// The shape of step 7 when it is the step chosen, as the pictures name it.
bool DualChosen(const Window& win) { return win.Checked("mnuE7"); }

}  // namespace

std::optional<ConstructionRequest> ReadConstructionRequest(const DomeState& st, Window& win) {
  const std::optional<BoxDome> dome = DomeOfTheBoxes(win);
  if (!dome) return std::nullopt;
  return ConstructionRequest{dome->facesPerVertex, dome->a, dome->b, DualChosen(win), OutputDir(st)};
}

void OpenConstructionTable(const DomeState& st, Window& win) {
  if (const std::optional<ConstructionRequest> r = ReadConstructionRequest(st, win))
    win.Construction().ShowDome(r->FacesPerVertex, r->A, r->B, r->Dual, r->Folder);
}

void ExportMeshOfTheBoxes(const DomeState& st, Window& win) {
  if (const std::optional<ConstructionRequest> r = ReadConstructionRequest(st, win))
    win.Construction().ExportMesh(r->FacesPerVertex, r->A, r->B, r->Dual, r->Folder);
}

void PrintNetOfTheBoxes(const DomeState& st, Window& win) {
  if (const std::optional<ConstructionRequest> r = ReadConstructionRequest(st, win))
    win.Construction().PrintNet(r->FacesPerVertex, r->A, r->B, r->Dual, r->Folder);
}

void PrintableHubsOfTheBoxes(const DomeState& st, Window& win) {
  if (const std::optional<BoxDome> dome = DomeOfTheBoxes(win))
    win.Construction().WriteHubs(dome->facesPerVertex, dome->a, dome->b, DualChosen(win), OutputDir(st));
}
