#include "output/file_write.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

fs::path FilePath(const std::string& name) {
  return fs::path(std::u8string(name.begin(), name.end()));
}

std::string TemporaryNameFor(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".partiel";
  return path.substr(0, dot) + ".partiel" + path.substr(dot);
}

bool PutInPlace(const std::string& temporary, const std::string& path) {
  std::error_code ec;
  fs::rename(FilePath(temporary), FilePath(path), ec);  // replaces path in one step
  if (ec) {
    fs::remove(FilePath(temporary), ec);
    return false;
  }
  return true;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  bool written = false;
  {
    std::ofstream out(FilePath(path), std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      out.close();  // a full disc may show only here
      written = !out.fail();
    }
  }
  if (!written) {
    std::error_code ec;
    fs::remove(FilePath(path), ec);
  }
  return written;
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes) {
  const std::string temporary = TemporaryNameFor(path);
  return WriteWholeFile(temporary, bytes) && PutInPlace(temporary, path);
}

std::string FileNotWrittenMessage(const std::string& name, const std::string& folder) {
  return "Le fichier \"" + name + "\" n'a pas pu être écrit dans le répertoire \"" + folder +
         "\" (répertoire protégé en écriture ou disque plein ?). Le dessin continue sans lui.\r" +
         "Désolé !";
}
