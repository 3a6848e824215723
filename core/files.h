#pragma once
// The files of the program, in one place for every folder: UTF-8 names as paths, a folder
// and a name joined, a whole file read, and a file written so that it is never seen half
// written under its final name (the bytes go to a temporary name in the same folder, then
// one rename puts them in place). None of these lets an exception out: a file system that
// fails is a false answer, never the end of the program.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

// A UTF-8 file name as a path, its bytes kept as they are.
std::filesystem::path PathOf(const std::string& utf8);

// The folder and the name with one '/' between them ("" leaves the name alone).
std::string JoinPath(const std::string& folder, const std::string& name);

// The file's own name and its folder as the messages show them: "a/b/Dôme.obj" gives
// {"Dôme.obj", "a/b/"}, a name without a folder {"Dôme.obj", "."}.
std::pair<std::string, std::string> NameAndFolder(const std::string& path);

// Where the ending of the file's own name starts (its last point), npos when the name has
// none; the ending itself with its point, in lower case: "a/Dôme.OBJ" gives
// ".obj"; "" when the name has no point ("a.b/Dôme").
std::size_t EndingStart(const std::string& path);
std::string FileEnding(const std::string& path);

// The bytes of the regular file at path; false, and bytes emptied, when it is absent, is
// not a regular file (a folder, for instance) or cannot be read to its end.
bool ReadWholeFile(const std::string& path, std::string& bytes) noexcept;

// The bytes as the whole file at path (created or emptied); false, and no file left, when
// any of it failed.
bool WriteWholeFile(const std::string& path, const std::string& bytes) noexcept;

// The whole content under a temporary name, then renamed to path. False when any of it
// failed; the temporary file is then removed and an existing file at path is untouched.
bool WriteFileReplacing(const std::string& path, const std::string& bytes) noexcept;

// A file written piece by piece, for contents too large to be held twice: the pieces go
// to the temporary name of path, and Finish puts the whole file in place. A writer that
// failed, or is dropped without Finish, removes its temporary file and leaves an existing
// file at path untouched.
class ReplacingFile {
 public:
  explicit ReplacingFile(const std::string& path) noexcept;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False once any write has failed (later writes are then skipped).
  bool Write(const char* data, std::size_t size) noexcept;
  bool Write(const std::string& bytes) noexcept { return Write(bytes.data(), bytes.size()); }
  // Closes the temporary file and renames it to path; false when any of it failed.
  bool Finish() noexcept;

 private:
  std::string path_, temporary_;
  std::ofstream out_;
  bool good_ = false, finished_ = false;
};

// The temporary name used for path: beside it, never mistaken for a finished file, and
// ending with the same extension so that a writer that goes by the extension still works.
// "Dôme_5_3_1.g3d" gives "Dôme_5_3_1.partiel.g3d".
std::string TemporaryNameFor(const std::string& path);

// True for a file name that TemporaryNameFor gives (the name alone, without its folder).
bool IsTemporaryName(const std::string& fileName);

// Puts the finished temporary file in place of path; false (and the temporary removed) on failure.
bool PutInPlace(const std::string& temporary, const std::string& path) noexcept;

// Removes the file at path if there is one; nothing is told either way.
void RemoveQuietly(const std::string& path) noexcept;

// Removes the regular files of the folder that bear a temporary name: what a write cut
// short between the write and the rename left behind. Folders of such a name are kept.
void RemoveStaleTemporaries(const std::string& folder) noexcept;

// Whether a file can be created in the folder: a small file is written there and removed.
// Trying is the only sure answer; the permission bits do not tell it (they do not bind
// the superuser, and say nothing of a disc mounted read-only).
bool FolderTakesFiles(const std::string& folder) noexcept;
