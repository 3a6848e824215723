#pragma once
// Writing a file of the application folder without ever leaving a half-written file under
// its final name: the bytes go to a temporary name in the same folder, then a rename puts
// them in place.

#include <filesystem>
#include <string>

// The whole content under a temporary name, then renamed to path. False when any of it
// failed; the temporary file is then removed and an existing file at path is untouched.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);

// The bytes as the whole file at path (created or emptied); false, and no file left, when
// any of it failed.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// The temporary name used for path: beside it, never mistaken for a finished file, and
// ending with the same extension so that a writer that goes by the extension still works.
std::string TemporaryNameFor(const std::string& path);

// Puts the finished temporary file in place of path; false (and the temporary removed) on failure.
bool PutInPlace(const std::string& temporary, const std::string& path);

// The French message for a file that could not be written into the folder.
std::string FileNotWrittenMessage(const std::string& name, const std::string& folder);

// A UTF-8 file name as a path, its bytes kept as they are.
std::filesystem::path FilePath(const std::string& name);
