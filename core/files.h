// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files of the program, in one place for every folder: UTF-8 names as paths, a folder
// and a name joined, a whole file read, and a file written so that it is never seen half
// written under its final name (the bytes go to a temporary name in the same folder, then
// one rename puts them in place). None of these lets an exception out: a file system that
// fails is a false answer, never the end of the program.

#include <cstddef>
#include <filesystem>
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
// Whether the file's own name is an ending and nothing else (".obj"): a hidden file with
// no name, not a file of that kind.
bool NameIsOnlyAnEnding(const std::string& path);

// The bytes of the regular file at path; false, and bytes emptied, when it is absent, is
// not a regular file (a folder, for instance) or cannot be read to its end.
bool ReadWholeFile(const std::string& path, std::string& bytes) noexcept;

// The bytes as the whole file at path (created or emptied); false, and no file left, when
// any of it failed.
bool WriteWholeFile(const std::string& path, const std::string& bytes) noexcept;

// Whether a replacing write waits for its data and its rename to reach the disc. Every
// file does, but the animation's frames: dozens a second, drawn again at the next run, and
// still never seen half written (the rename comes after the whole file).
// RenameOnly is for a temporary whose data and mode its writer has flushed already (as
// ReplacingFile does): only the rename is then waited for.
enum class Flush { ToDisc, Later, RenameOnly };

// The whole content under a temporary name, then renamed to path. False when any of it
// failed; the temporary file is then removed and an existing file at path is untouched.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, Flush flush = Flush::ToDisc) noexcept;

// The moves that put finished files in place, as one object, so that a test can stop them
// part way as a program killed between two renames would be.
class FileMover {
 public:
  virtual ~FileMover() = default;
  // Puts the finished temporary in place of path (see PutInPlace).
  virtual bool Place(const std::string& temporary, const std::string& path, Flush flush) noexcept;
  // Gives an existing file another name in its folder, as it is (the name taken replaced).
  virtual bool Move(const std::string& from, const std::string& to) noexcept;
};

// Where the pieces of a replacing write wait until the file is complete: under its
// temporary name from the start, or in a file of the same folder that has no name yet
// and takes its temporary name only once complete, so that nothing of it is seen in the
// folder while it is written and nothing is left there when the program stops part way.
// A file without a name needs the system's help (Linux, and a file system that allows
// it): where it cannot be had the writer is not good, and the caller writes it otherwise.
enum class Naming { Temporary, Unnamed };

// A file written piece by piece, for contents too large to be held twice: the pieces go
// to the temporary name of path (or to the file without a name), and Finish puts the
// whole file in place. A writer that failed, or is dropped without Finish, removes its
// temporary file and leaves an existing file at path untouched.
class ReplacingFile {
 public:
  explicit ReplacingFile(const std::string& path, Flush flush = Flush::ToDisc,
                         Naming naming = Naming::Temporary) noexcept;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False once any write has failed (later writes are then skipped).
  bool Write(const char* data, std::size_t size) noexcept;
  bool Write(const std::string& bytes) noexcept { return Write(bytes.data(), bytes.size()); }
  // Whether the writer can still take pieces (false once anything failed).
  bool Good() const noexcept { return good_ && !finished_; }
  // Sends the pieces written so far on their way to the disc without waiting for them,
  // so that the wait for the disc when the file is complete is short (nothing for a file
  // that is not flushed to the disc, and where the system cannot do it).
  void SendAhead() noexcept;
  // Closes the temporary file and renames it to path; false when any of it failed.
  bool Finish() noexcept;
  // The same in two steps, for a file that goes in place only with others: the data
  // flushed and the temporary closed, then the temporary put in place by the mover.
  bool Complete() noexcept;
  bool Place(FileMover& mover) noexcept;
  // The path the file goes to.
  const std::string& Path() const noexcept { return path_; }

 private:
  // The unnamed file takes its temporary name beside the file it replaces.
  bool GiveTemporaryName() noexcept;

  std::string path_, temporary_;
  int fd_ = -1;
  Flush flush_ = Flush::ToDisc;
  bool unnamed_ = false;
  std::size_t written_ = 0, sent_ = 0;  // bytes written, and sent on their way to the disc
  bool good_ = false, complete_ = false, finished_ = false;
};

// A temporary file for path, created empty beside the file path names, under a name
// nothing else has: hidden, with the program's mark and a random part, and ending with the
// same extension so that a writer that goes by the extension still works:
// "Dôme_5-3-1.g3d" gives ".Dôme_5-3-1.~orbelo-k3x9q0ab.g3d". It is created exclusively, so
// two writers never share one. When path is a symbolic link, the temporary goes beside the
// file the link names. "" when no temporary can be created there.
std::string ClaimTemporaryFor(const std::string& path) noexcept;

// True for a file name that ClaimTemporaryFor gives (the name alone, without its folder).
bool IsTemporaryName(const std::string& fileName);

// True for a temporary name that ClaimTemporaryFor gives for the file named targetName.
bool IsTemporaryNameOf(const std::string& fileName, const std::string& targetName);

// Puts the finished temporary file in place of path, as editors do: the data flushed to
// the disc, the mode of the file replaced kept, a symbolic link kept and the file it names
// replaced, the folder flushed after the rename. False (and the temporary removed) on failure.
bool PutInPlace(const std::string& temporary, const std::string& path, Flush flush = Flush::ToDisc) noexcept;

// The file a write to path replaces: path itself, or the file a symbolic link at path
// names (followed link after link).
std::string ReplacedFile(const std::string& path) noexcept;

// Removes the file at path if there is one; nothing is told either way.
void RemoveQuietly(const std::string& path) noexcept;

// Removes the regular files of the folder that bear a temporary name: what a write cut
// short between the write and the rename left behind. Folders of such a name are kept.
void RemoveStaleTemporaries(const std::string& folder) noexcept;

// Removes what a write of path cut short left beside it: the temporaries of that name only.
void RemoveStaleTemporariesOf(const std::string& path) noexcept;

// Whether a file can be created in the folder: a small file is written there and removed.
// Trying is the only sure answer; the permission bits do not tell it (they do not bind
// the superuser, and say nothing of a disc mounted read-only).
bool FolderTakesFiles(const std::string& folder) noexcept;

// A whole file written ahead under no name, in the folder of the file it is to replace
// (the file a link at path names), then put in place as a replacing write puts its
// temporary: the mode of the replaced file kept, a temporary name given and renamed over
// it. So the writing may run on another thread while nothing of it shows in the folder,
// and a file never placed vanishes with the object. Where the system cannot make a file
// without a name, Written() is false and the file is to be written the usual way.
class UnnamedFile {
 public:
  UnnamedFile(const std::string& path, const std::string& bytes) noexcept;
  ~UnnamedFile();
  UnnamedFile(const UnnamedFile&) = delete;
  UnnamedFile& operator=(const UnnamedFile&) = delete;

  bool Written() const { return fd_ >= 0; }
  // False on failure, nothing left in the folder and an existing file at path untouched.
  bool Place() noexcept;

 private:
  std::string path_, folder_;
  int fd_ = -1;
};
