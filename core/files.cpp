#include "core/files.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr const char* kTemporaryMark = ".partiel";
}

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

std::string TemporaryNameFor(const std::string& path) {
  const std::size_t dot = EndingStart(path);
  if (dot == std::string::npos) return path + kTemporaryMark;
  return path.substr(0, dot) + kTemporaryMark + path.substr(dot);
}

bool IsTemporaryName(const std::string& fileName) {
  if (fileName.find('/') != std::string::npos) return false;
  const std::string mark = kTemporaryMark;
  const std::size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos) return false;
  // «X.partiel»: a name without extension.
  if (fileName.size() > mark.size() && fileName.compare(fileName.size() - mark.size(), mark.size(), mark) == 0)
    return true;
  // «X.partiel.ext»: the mark just before the extension, with a name before it.
  return dot > mark.size() && fileName.compare(dot - mark.size(), mark.size(), mark) == 0 &&
         dot + 1 < fileName.size();
}

bool PutInPlace(const std::string& temporary, const std::string& path) noexcept {
  try {
    std::error_code ec;
    fs::rename(PathOf(temporary), PathOf(path), ec);  // replaces path in one step
    if (!ec) return true;
  } catch (...) {
  }
  RemoveQuietly(temporary);
  return false;
}

ReplacingFile::ReplacingFile(const std::string& path) noexcept {
  try {
    path_ = path;
    temporary_ = TemporaryNameFor(path);
    out_.open(PathOf(temporary_), std::ios::binary | std::ios::trunc);
    good_ = static_cast<bool>(out_);
  } catch (...) {
    good_ = false;
  }
}

ReplacingFile::~ReplacingFile() {
  if (finished_) return;
  try {
    if (out_.is_open()) out_.close();
  } catch (...) {
  }
  if (!temporary_.empty()) RemoveQuietly(temporary_);
}

bool ReplacingFile::Write(const char* data, std::size_t size) noexcept {
  if (!good_ || finished_) return false;
  try {
    out_.write(data, static_cast<std::streamsize>(size));
    good_ = !out_.fail();
  } catch (...) {
    good_ = false;
  }
  return good_;
}

bool ReplacingFile::Finish() noexcept {
  if (finished_) return false;
  try {
    if (out_.is_open()) out_.close();  // a full disc may show only here
    good_ = good_ && !out_.fail();
  } catch (...) {
    good_ = false;
  }
  if (!good_) return false;  // the destructor removes the temporary file
  finished_ = true;
  return PutInPlace(temporary_, path_);
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes) noexcept {
  try {
    const std::string temporary = TemporaryNameFor(path);
    return WriteWholeFile(temporary, bytes) && PutInPlace(temporary, path);
  } catch (...) {
    return false;  // no memory for the temporary name
  }
}

void RemoveQuietly(const std::string& path) noexcept {
  try {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(PathOf(path), ec))) return;  // a folder is never ours to remove
    fs::remove(PathOf(path), ec);
  } catch (...) {
  }
}

void RemoveStaleTemporaries(const std::string& folder) noexcept {
  try {
    std::error_code ec;
    const fs::path dir = folder.empty() ? fs::path(".") : PathOf(folder);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::u8string name = it->path().filename().u8string();
      if (!IsTemporaryName(std::string(name.begin(), name.end()))) continue;
      std::error_code statusError;
      if (!it->is_regular_file(statusError)) continue;
      std::error_code removeError;
      fs::remove(it->path(), removeError);
    }
  } catch (...) {
  }
}

bool FolderTakesFiles(const std::string& folder) noexcept {
  // A temporary name: a probe cut short is removed at the next start.
  const std::string probe = TemporaryNameFor(JoinPath(folder, "Orbelo_essai.txt"));
  if (!WriteWholeFile(probe, "")) return false;
  RemoveQuietly(probe);
  return true;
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

std::string FileEnding(const std::string& path) {
  const std::size_t dot = EndingStart(path);
  if (dot == std::string::npos) return "";
  std::string ending = path.substr(dot);
  // ASCII letters only: the bytes of a UTF-8 letter stay as they are.
  for (char& c : ending)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ending;
}
