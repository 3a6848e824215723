#pragma once
// The scrambled help store "Orbelo.bin" and its plain source.

#include <string>

#include "app/dome_state.h"
#include "app/window.h"

// Both names are bare file names in AppDir; the destination gets the same length.
void ConvertHelpFile(DomeState& st, Window& win, const std::string& source, const std::string& destination);

// Start-up: when "Orbelo_bak.rtf" is strictly newer than "Orbelo.bin", the store is
// rebuilt from it. Either file missing: nothing happens. A store that cannot be deleted or
// rewritten is kept as it was, and the program starts normally.
void RefreshHelpStore(DomeState& st, Window& win);
