#pragma once
// The «Construction» menu: the table of the dome in the boxes N, a and b, and its mesh
// file. A box that names no dome the program can build gets a message, and nothing opens.

#include "core/window.h"

void OpenConstructionTable(Window& win);  // mnuTableConstruction
void ExportMeshOfTheBoxes(Window& win);   // mnuExportMaillage
