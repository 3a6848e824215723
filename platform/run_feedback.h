// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window shows of a run beyond the picture: the button «Arrêter» (and
// Escape) while the run is under way, and, in the mode «Etapes 1 à 7», a tip on the menu
// items whose files that mode does not write.

#include <map>
#include <string>

class QAction;
class QShortcut;
class QWidget;

inline constexpr const char* kStopCaption = "Arrêter";

// The tip of the items whose files the mode «Etapes 1 à 7» leaves out (the scene file,
// the picture of step 6), shown in the mode and taken away out of it.
extern const char* const kNoSceneFileTip;
extern const char* const kOnlyStep7PictureTip;

void ShowWhatTheModeWrites(const std::map<std::string, QAction*>& items, bool allSteps);

// The button cmdStop and the Escape shortcut, shown and enabled only during a run.
void ShowStopControls(const std::map<std::string, QWidget*>& controls, QShortcut* escape, bool running);
