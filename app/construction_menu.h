#pragma once
// The «Construction» menu: the table of the dome in the boxes N, a and b, its mesh
// file and its paper model. A box that names no dome the program can build gets a message, and nothing opens.
// The save dialogs start in the folder where the program writes its files.

#include "core/dome_state.h"
#include "core/window.h"

void OpenConstructionTable(const DomeState& st, Window& win);  // mnuTableConstruction
void ExportMeshOfTheBoxes(const DomeState& st, Window& win);   // mnuExportMaillage
void PrintNetOfTheBoxes(const DomeState& st, Window& win);     // mnuPatron
