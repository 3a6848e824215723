// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scene file DomeFileBase + ".g3d": Graphics3D text, one polygon a line, the light
// sources and plot range on the last line.

#include <cstddef>
#include <string>

#include "core/dome_names.h"
#include "core/dome_output.h"
#include "core/dome_state.h"
#include "core/files.h"
#include "core/run_host.h"
#include "output/scene/scene_companion.h"

// The last line of the scene file for the item "sans zone d'ombre" (false) or "avec zone d'ombre" (true).
std::string SceneTrailerText(bool withShade);

// The drawing request asks for the scene file and the run makes no pauses.
bool SceneFileWanted(const DomeState& st);
// The file base of the dome drawn (see dome_names.h), the dual's for step 7.
std::string DomeFileBase(const DomeState& st);
void OpenSceneFile(DomeState& st);
void WriteScenePolygon(DomeState& st, const ScenePoint* corners, int count, bool lastLine);
// The trailer as last line; the file is then put in place (a French message when it
// cannot be written, and the previous file of that name stays as it was).
void CloseSceneFile(DomeState& st, RunHost& host);

// The run holds a scene file open: the drawing steps write their faces and close it.
bool SceneFileOpen(const DomeState& st);
// Puts the complete scene file and its companion in place. The page opened from the disc
// shows the companion, so the moves go in the one order in which a program stopped between
// any two of them never leaves a companion of another scene beside the scene file: the old
// companion is set aside under a temporary name (removed at the next start if the program
// stops there), the scene file goes in place (the old companion comes back when it cannot),
// then the new companion, and the old one goes. Returns whether the scene file is in place;
// a French message tells what could not be written.
bool PlaceSceneFile(DomeState& st, RunHost& host, ReplacingFile& scene, SceneCompanionWriter& companion,
                    FileMover& mover);

// The scene file of this run is complete and in place (the viewer page may name it).
bool SceneFileWritten(const DomeState& st);
// At the end of a run: a file still open is closed when its last face has been written,
// and dropped otherwise (an incomplete scene never replaces the previous file).
void FinishSceneFile(DomeState& st, RunHost& host);
// Drops the scene of this run without writing it: the picture it belongs to is out of date.
void DropSceneFile(DomeState& st);
std::string FormatWithPoint(double value, const std::string& pattern);

// The room PutThousandths may take.
constexpr std::size_t kThousandthsRoom = 24;
// value as FormatWithPoint(value, "0.000") writes it, put at `at` (kThousandthsRoom bytes
// of room) without a string of its own; the end of the number, or nullptr for the few
// values left to FormatWithPoint (not finite, very large, or within a hair of a half
// thousandth), for which nothing is put.
char* PutThousandths(char* at, double value);
