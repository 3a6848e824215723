// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The «Construction» menu: the table of the dome in the boxes N, a and b, its mesh
// file and its paper model. A box that names no dome the program can build gets a message, and nothing opens.
// The save dialogs start in the folder where the program writes its files.

#include <optional>
#include <string>

#include "core/dome_state.h"
#include "core/window.h"

// The construction request: the dome of the boxes N, a and b (its dual when step 7 is the
// step chosen) and the folder the save dialogs start in, read once per command.
struct ConstructionRequest {
  int FacesPerVertex = 5, A = 1, B = 0;
  bool Dual = false;
  std::string Folder;
};
// Nothing, after the message, when the boxes name no dome the program can build.
std::optional<ConstructionRequest> ReadConstructionRequest(const DomeState& st, Window& win);

void OpenConstructionTable(const DomeState& st, Window& win);  // mnuTableConstruction
void ExportMeshOfTheBoxes(const DomeState& st, Window& win);   // mnuExportMaillage
void PrintNetOfTheBoxes(const DomeState& st, Window& win);     // mnuPatron
void PrintableHubsOfTheBoxes(const DomeState& st, Window& win);  // mnuMoyeux
