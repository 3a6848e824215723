// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scrambled help store "Orbelo.bin" and its plain source.

#include <cstdint>
#include <string>

#include "core/dome_state.h"
#include "core/window.h"

// Both names are bare file names in AppDir; the destination gets the same length.
void ConvertHelpFile(DomeState& st, Window& win, const std::string& source, const std::string& destination);

// Start-up: when "Orbelo_bak.rtf" is strictly newer than "Orbelo.bin", the store is
// rebuilt from it. Either file missing: nothing happens. A store that cannot be deleted or
// rewritten is kept as it was, and the program starts normally.
void RefreshHelpStore(DomeState& st, Window& win);

// ConvertHelpFile with an answer: false when the source cannot be read or the destination
// cannot be written; an existing destination is then left as it was.
bool TryConvertHelpFile(DomeState& st, Window& win, const std::string& source, const std::string& destination);

// The same conversion on full paths, with the key of the names given by their first
// characters (see help_key_stream.h). The destination is written under a temporary name
// beside it, then renamed over it.
bool ConvertHelpPaths(const std::string& sourcePath, const std::string& destinationPath,
                      std::uint32_t firstCharacterSum, float phi, float piValue);

// The conversion in memory, for a program folder that cannot be written.
std::string ConvertHelpBytes(std::string bytes, std::uint32_t firstCharacterSum, float phi, float piValue);
