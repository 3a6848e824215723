// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

// ".Dôme_5-3-1.~orbelo-k3x9q0ab.g3d": a hidden name, the program's mark, a random part.
constexpr const char* kTemporaryMark = ".~orbelo-";
constexpr std::size_t kRandomLength = 8;
constexpr const char* kRandomLetters = "0123456789abcdefghijklmnopqrstuvwxyz";

std::string RandomPart() {
  thread_local std::mt19937_64 generator = [] {
    std::random_device device;
    const auto clock = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto thread = static_cast<std::uint64_t>(std::hash<std::thread::id>()(std::this_thread::get_id()));
    std::seed_seq seed{device(), device(), static_cast<unsigned>(clock), static_cast<unsigned>(clock >> 32),
                       static_cast<unsigned>(thread), static_cast<unsigned>(::getpid())};
    return std::mt19937_64(seed);
  }();
  std::string part(kRandomLength, '0');
  for (char& c : part) c = kRandomLetters[generator() % 36];
  return part;
}

// "Dôme_5-3-1.g3d" as "Dôme_5-3-1" and ".g3d"; a name without extension (or a hidden name
// whose only dot is its first letter) has none.
void SplitExtension(const std::string& name, std::string& stem, std::string& extension) {
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) {
    stem = name;
    extension.clear();
  } else {
    stem = name.substr(0, dot);
    extension = name.substr(dot);
  }
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(fd, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

// The folder's own entry flushed, so that a rename survives a power cut.
void FlushFolder(const std::string& path) {
  const std::string folder = FolderOf(path);
  const int fd = ::open(PathOf(folder.empty() ? "." : folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The mode of the file replaced, on the temporary before it takes its place; a new file
// keeps the mode it was created with (0666 less the umask, as any program's files).
bool KeepModeOf(const std::string& target, int temporaryFd) {
  struct stat old {};
  if (::stat(PathOf(target).c_str(), &old) != 0) return true;  // nothing replaced
  if (!S_ISREG(old.st_mode)) return true;                      // the rename will refuse it
  return ::fchmod(temporaryFd, old.st_mode & 07777) == 0;
}

}  // namespace

fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + '/' + name;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) noexcept {
  bytes.clear();
  try {
    std::error_code ec;
    if (!fs::is_regular_file(PathOf(path), ec)) return false;
    std::ifstream in(PathOf(path), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.bad()) return true;
  } catch (...) {
    // a stream that throws, or no memory for the bytes: the file is not read
  }
  bytes.clear();
  return false;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) noexcept {
  bool written = false;
  try {
    std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      out.close();  // a full disc may show only here
      written = !out.fail();
    }
  } catch (...) {
    written = false;
  }
  if (!written) RemoveQuietly(path);
  return written;
}

std::string ReplacedFile(const std::string& path) noexcept {
  try {
    fs::path at = PathOf(path);
    // A loop of links ends after as many links as the system itself follows.
    for (int links = 0; links < 40; ++links) {
      std::error_code ec;
      if (!fs::is_symlink(fs::symlink_status(at, ec))) break;
      const fs::path named = fs::read_symlink(at, ec);
      if (ec) break;
      at = named.is_absolute() ? named : at.parent_path() / named;
    }
    return Utf8Of(at);
  } catch (...) {
    return path;
  }
}

namespace {
// Gives a temporary name for path to a new file, through take(name), which makes the
// file under that name exclusively (false with EEXIST when the name is taken already).
template <class Take>
std::string TemporaryNameTaken(const std::string& path, Take&& take) {
  const std::string target = ReplacedFile(path);
  std::string stem, extension;
  SplitExtension(FileNameOf(target), stem, extension);
  const std::string front = FolderOf(target) + "." + stem + kTemporaryMark;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string name = front + RandomPart() + extension;
    if (take(name)) return name;
    if (errno != EEXIST) return "";
  }
  return "";
}
}  // namespace

std::string ClaimTemporaryFor(const std::string& path) noexcept {
  try {
    return TemporaryNameTaken(path, [](const std::string& name) {
      const int fd = ::open(PathOf(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) return false;
      ::close(fd);
      return true;
    });
  } catch (...) {
  }
  return "";
}

bool IsTemporaryNameOf(const std::string& fileName, const std::string& targetName) {
  std::string stem, extension;
  SplitExtension(targetName, stem, extension);
  const std::string front = "." + stem + kTemporaryMark;
  if (fileName.size() != front.size() + kRandomLength + extension.size()) return false;
  if (fileName.compare(0, front.size(), front) != 0) return false;
  if (fileName.compare(fileName.size() - extension.size(), extension.size(), extension) != 0) return false;
  for (std::size_t i = front.size(); i < front.size() + kRandomLength; ++i) {
    const char c = fileName[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

bool IsTemporaryName(const std::string& fileName) {
  if (fileName.find('/') != std::string::npos || fileName.size() < 2 || fileName[0] != '.') return false;
  // The mark names the target: the stem before it, the extension after the random part.
  const std::size_t mark = fileName.rfind(kTemporaryMark);
  if (mark == std::string::npos || mark < 2) return false;
  const std::string stem = fileName.substr(1, mark - 1);
  const std::string rest = fileName.substr(mark + std::char_traits<char>::length(kTemporaryMark) + kRandomLength);
  if (!rest.empty() && (rest[0] != '.' || rest.size() < 2 || rest.find('.', 1) != std::string::npos)) return false;
  return IsTemporaryNameOf(fileName, stem + rest);
}

bool PutInPlace(const std::string& temporary, const std::string& path, Flush flush) noexcept {
  bool placed = false;
  try {
    const std::string target = ReplacedFile(path);
    const int fd = ::open(PathOf(temporary).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      const bool kept = KeepModeOf(target, fd) && (flush != Flush::ToDisc || ::fsync(fd) == 0);
      ::close(fd);
      if (kept) {
        std::error_code ec;
        fs::rename(PathOf(temporary), PathOf(target), ec);  // replaces the file in one step
        placed = !ec;
        if (placed && flush != Flush::Later) FlushFolder(target);
      }
    }
  } catch (...) {
    placed = false;
  }
  if (!placed) RemoveQuietly(temporary);
  return placed;
}

ReplacingFile::ReplacingFile(const std::string& path, Flush flush, Naming naming) noexcept
    : flush_(flush == Flush::Later ? Flush::Later : Flush::ToDisc) {
  try {
    path_ = path;
    if (naming == Naming::Unnamed) {
#if defined(__linux__) && defined(O_TMPFILE)
      // In the folder of the file it replaces, where its rename will go; the mode of a
      // new file as any other (0666 less the umask).
      const std::string folder = FolderOf(ReplacedFile(path));
      fd_ = ::open(PathOf(folder.empty() ? "." : folder).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
      unnamed_ = good_ = fd_ >= 0;
#endif
      return;
    }
    temporary_ = ClaimTemporaryFor(path);
    if (temporary_.empty()) return;
    fd_ = ::open(PathOf(temporary_).c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    good_ = fd_ >= 0;
  } catch (...) {
    good_ = false;
  }
}

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!finished_ && !temporary_.empty()) RemoveQuietly(temporary_);
}

bool ReplacingFile::Write(const char* data, std::size_t size) noexcept {
  if (!good_ || finished_) return false;
  good_ = WriteAll(fd_, data, size);
  if (good_) written_ += size;
  return good_;
}

void ReplacingFile::SendAhead() noexcept {
#if defined(__linux__)
  if (!good_ || finished_ || complete_ || flush_ == Flush::Later || written_ == sent_) return;
  // Only a start: the wait for the data is Complete's fsync.
  if (::sync_file_range(fd_, static_cast<off_t>(sent_), static_cast<off_t>(written_ - sent_), SYNC_FILE_RANGE_WRITE) == 0)
    sent_ = written_;
#endif
}

bool ReplacingFile::GiveTemporaryName() noexcept {
#if defined(__linux__)
  try {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    temporary_ = TemporaryNameTaken(path_, [&](const std::string& name) {
      // Through the process's own view of the file, which needs no privilege; the
      // file itself where that view is not mounted.
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, PathOf(name).c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
      if (errno == EEXIST) return false;
      return ::linkat(fd_, "", AT_FDCWD, PathOf(name).c_str(), AT_EMPTY_PATH) == 0;
    });
  } catch (...) {
    temporary_.clear();
  }
  return !temporary_.empty();
#else
  return false;
#endif
}

bool ReplacingFile::Finish() noexcept {
  FileMover mover;
  return Complete() && Place(mover);
}

bool ReplacingFile::Complete() noexcept {
  if (complete_) return true;
  if (finished_ || !good_) return false;  // the destructor removes the temporary file
  // A full disc may show only when the data reaches it. The mode of the file replaced
  // goes with the data, so that the rename alone is left to wait for (every wait for the
  // disc costs a flush of its cache, even with nothing left to write).
  bool flushed = flush_ == Flush::Later;
  if (!flushed) {
    try {
      flushed = KeepModeOf(ReplacedFile(path_), fd_) && ::fsync(fd_) == 0;
    } catch (...) {
      flushed = false;  // no room for the name
    }
  }
  // An unnamed file is named once its data is complete (and on the disc).
  const bool named = flushed && (!unnamed_ || GiveTemporaryName());
  const bool closed = ::close(fd_) == 0 && named;
  fd_ = -1;
  good_ = flushed && closed;
  complete_ = good_;
  return complete_;
}

bool ReplacingFile::Place(FileMover& mover) noexcept {
  if (!complete_ || finished_) return false;
  finished_ = true;
  if (mover.Place(temporary_, path_, flush_ == Flush::ToDisc ? Flush::RenameOnly : flush_)) return true;
  RemoveQuietly(temporary_);  // a mover that did not place it may have left it
  return false;
}

bool FileMover::Place(const std::string& temporary, const std::string& path, Flush flush) noexcept {
  return PutInPlace(temporary, path, flush);
}

bool FileMover::Move(const std::string& from, const std::string& to) noexcept {
  try {
    std::error_code ec;
    fs::rename(PathOf(from), PathOf(to), ec);
    if (ec) return false;
    FlushFolder(to);
    return true;
  } catch (...) {
    return false;
  }
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes, Flush flush) noexcept {
  ReplacingFile file(path, flush);
  return file.Write(bytes) && file.Finish();
}

void RemoveQuietly(const std::string& path) noexcept {
  try {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(PathOf(path), ec))) return;  // a folder is never ours to remove
    fs::remove(PathOf(path), ec);
  } catch (...) {
  }
}

namespace {

void RemoveTemporariesWhere(const std::string& folder, bool (*ours)(const std::string&, const std::string&),
                            const std::string& targetName) noexcept {
  try {
    std::error_code ec;
    const fs::path dir = folder.empty() ? fs::path(".") : PathOf(folder);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (!ours(Utf8Of(it->path().filename()), targetName)) continue;
      std::error_code statusError;
      if (!fs::is_regular_file(it->symlink_status(statusError))) continue;  // a folder or a link is not ours
      std::error_code removeError;
      fs::remove(it->path(), removeError);
    }
  } catch (...) {
  }
}

}  // namespace

void RemoveStaleTemporaries(const std::string& folder) noexcept {
  RemoveTemporariesWhere(folder, [](const std::string& name, const std::string&) { return IsTemporaryName(name); }, "");
}

void RemoveStaleTemporariesOf(const std::string& path) noexcept {
  try {
    const std::string target = ReplacedFile(path);
    RemoveTemporariesWhere(FolderOf(target), IsTemporaryNameOf, FileNameOf(target));
  } catch (...) {
  }
}

bool FolderTakesFiles(const std::string& folder) noexcept {
  // A temporary of the program's own: a probe cut short is removed at the next start.
  const std::string probe = ClaimTemporaryFor(JoinPath(folder, "Orbelo_essai.txt"));
  if (probe.empty()) return false;
  const bool written = WriteWholeFile(probe, "x");
  RemoveQuietly(probe);
  return written;
}

std::pair<std::string, std::string> NameAndFolder(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {path, "."};
  return {path.substr(slash + 1), path.substr(0, slash + 1)};
}

std::size_t EndingStart(const std::string& path) {
  const std::size_t dot = path.find_last_of("./");
  return dot == std::string::npos || path[dot] != '.' ? std::string::npos : dot;
}

bool NameIsOnlyAnEnding(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  return !name.empty() && name[0] == '.' && name.find('.', 1) == std::string::npos;
}

std::string FileEnding(const std::string& path) {
  const std::size_t dot = EndingStart(path);
  if (dot == std::string::npos) return "";
  std::string ending = path.substr(dot);
  // ASCII letters only: the bytes of a UTF-8 letter stay as they are.
  for (char& c : ending)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ending;
}

UnnamedFile::UnnamedFile(const std::string& path, const std::string& bytes) noexcept {
#if defined(O_TMPFILE)
  try {
    path_ = path;
    folder_ = FolderOf(ReplacedFile(path));
    fd_ = ::open(PathOf(folder_.empty() ? "." : folder_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0 && !WriteAll(fd_, bytes.data(), bytes.size())) {
      ::close(fd_);
      fd_ = -1;
    }
#if defined(SYNC_FILE_RANGE_WRITE)
    // The data start on their way to the disc here: a rename over an older file would
    // otherwise start them in the thread that places the file.
    if (fd_ >= 0) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
  } catch (...) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
#else
  (void)path;
  (void)bytes;
#endif
}

UnnamedFile::~UnnamedFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool UnnamedFile::Place() noexcept {
  if (fd_ < 0) return false;
  bool placed = false;
  std::string name;
  try {
    const std::string target = ReplacedFile(path_);
    // The link may have turned elsewhere since: a rename cannot cross file systems.
    if (FolderOf(target) == folder_ && KeepModeOf(target, fd_)) {
      std::string stem, extension;
      SplitExtension(FileNameOf(target), stem, extension);
      const std::string front = folder_ + "." + stem + kTemporaryMark;
      const std::string self = "/proc/self/fd/" + std::to_string(fd_);
      for (int attempt = 0; attempt < 16 && name.empty(); ++attempt) {
        const std::string candidate = front + RandomPart() + extension;
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, PathOf(candidate).c_str(), AT_SYMLINK_FOLLOW) == 0)
          name = candidate;
        else if (errno != EEXIST)
          break;
      }
      if (!name.empty()) {
        std::error_code ec;
        fs::rename(PathOf(name), PathOf(target), ec);  // replaces the file in one step
        placed = !ec;
      }
    }
  } catch (...) {
    placed = false;
  }
  if (!placed && !name.empty()) RemoveQuietly(name);
  ::close(fd_);
  fd_ = -1;
  return placed;
}
