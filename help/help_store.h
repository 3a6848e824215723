#pragma once
// The scrambled help store "Orbelo.bin" and its plain source.

#include <string>

#include "app/dome_state.h"
#include "app/window.h"

// Both names are bare file names in AppDir; the destination gets the same length.
void ConvertHelpFile(DomeState& st, Window& win, const std::string& source, const std::string& destination);
