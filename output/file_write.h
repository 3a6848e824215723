// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the user is told when a file of the output folder could not be written, and the
// folder made ready before a file goes into it. The writing itself is the file helper's,
// included here for the writers of this folder.

#include <optional>
#include <string>

#include "core/dome_state.h"
#include "core/files.h"
#include "core/run_host.h"

// The French message for a file that could not be written into the folder.
std::string FileNotWrittenMessage(const std::string& name, const std::string& folder);

// The message for the file name of OutputDir, once per Draw command: the redraws of the
// same drawing (a scroll-bar move) do not say it again. key names what was not written
// when it is not the file alone (a sequence of frames); by default the file's full path.
void TellFileNotWritten(DomeState& st, RunHost& host, const std::string& name, const std::string& key = {});

// A new Draw command: every file may be told again.
void ForgetFilesTold(DomeState& st);

// The output folder before a file goes into it. The user's own folder (see OutputDir) is
// created on first use, with the viewer page and its script copied from the program's
// folder, so that the page there shows the files as the page beside the program would;
// a script left there by another version of the program is replaced, with its page. The
// program's own folder is taken as it is.
void ReadyOutputDir(DomeState& st);

// For a file the user named in a dialog or on the command line (a mesh, a table): the
// bytes written at path through a temporary name. Nothing when the file is in place;
// otherwise the French message, and any previous file of that name is left as it was.
std::optional<std::string> SaveChosenFile(const std::string& path, const std::string& bytes);
// The French message for such a file that could not be written.
std::string ChosenFileNotWrittenMessage(const std::string& path);
