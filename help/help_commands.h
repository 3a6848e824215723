// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help menu commands: the three help texts and the formula sheet.

#include <optional>
#include <string>

#include "core/dome_state.h"
#include "core/window.h"

// item: "mnuPrincipes", "mnuUtilisation", "mnuAPropos" or "mnuFormu".
void RunHelpCommand(DomeState& st, Window& win, const std::string& item);

// The help document from the first startWord up to, not including, the first endWord
// after it (to its end when there is no end word), shown in rtbAide under the caption.
void ShowHelpSection(DomeState& st, Window& win, const std::string& caption, const std::string& startWord,
                     const std::optional<std::string>& endWord);

// The picture "Orbelo_formulaire.bmp" shown in pctFormules.
void ShowFormulaSheet(DomeState& st, Window& win);

// Characters (Unicode code points) in the first `bytes` bytes of a UTF-8 text.
int CharacterCount(const std::string& utf8, std::size_t bytes);
