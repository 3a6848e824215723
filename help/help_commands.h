#pragma once
// The help menu commands: the three help texts and the formula sheet.

#include <string>

#include "app/dome_state.h"
#include "app/window.h"

// item: "mnuPrincipes", "mnuUtilisation", "mnuAPropos" or "mnuFormu".
void RunHelpCommand(DomeState& st, Window& win, const std::string& item);
