#pragma once
// The «Construction» menu: the table of the dome in the boxes N, a and b, and its mesh
// file. A box that names no dome the program can build gets a message, and nothing opens.
// The save dialogs start in the folder where the program writes its files.

#include "core/dome_state.h"
#include "core/window.h"

void OpenConstructionTable(const DomeState& st, Window& win);  // mnuTableConstruction
void ExportMeshOfTheBoxes(const DomeState& st, Window& win);   // mnuExportMaillage
