// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer page "Orbelo.htm", rewritten so that its viewer shows the new scene file.

#include <string>
#include <vector>

#include "core/dome_state.h"
#include "core/run_host.h"

// The page, and the viewer script it runs, beside it in the same folder.
inline constexpr const char* kViewerPageName = "Orbelo.htm";
inline constexpr const char* kViewerScriptName = "orbelo_viewer.js";

// The page's two parameter lines after each applet line now name the output folder (see
// OutputDir) and the scene file of this run; the page is put in place, backed up read-only as "Orbelo_bak.htm", and
// the first rewrite after start-up tells the user where the page is.
void RewriteViewerPage(DomeState& st, RunHost& host);

// Removes what a rewrite of the page cut short left in the folder: the new page not yet
// renamed, the old one not yet removed.
void RemoveViewerPageLeftovers(const std::string& folder);

// The page as the program ships it (used when "Orbelo.htm" has gone).
const std::string& ShippedViewerPage();

// The lines of a text, without their line ends (CR LF, LF or CR).
std::vector<std::string> SplitLines(const std::string& text);
// The page's lines with the parameter lines of every applet rewritten.
std::vector<std::string> RewritePageLines(const std::vector<std::string>& lines, const std::string& appDir,
                                          const std::string& sceneName);
