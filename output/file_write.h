#pragma once
// What the user is told when a file of the application folder could not be written. The
// writing itself is the file helper's, included here for the writers of this folder.

#include <string>

#include "core/files.h"

// The French message for a file that could not be written into the folder.
std::string FileNotWrittenMessage(const std::string& name, const std::string& folder);
