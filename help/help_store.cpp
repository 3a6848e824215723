#include "help/help_store.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "help/help_key_stream.h"
#include "help/help_paths.h"

namespace {

constexpr std::size_t kBlockSize = 1024;

// Told once at start-up when a newer plain help text could not replace the store.
const char* const kRefreshFailedText =
    "Le fichier d'aide « Orbelo.bin » n'a pas pu être remis à jour depuis « Orbelo_bak.rtf » : "
    "l'ancien fichier d'aide est gardé. \rDésolé !";

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(PathOf(path), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::string ConvertHelpBytes(std::string bytes, std::uint32_t firstCharacterSum, float phi, float piValue) {
  HelpKeyStream keys(HelpKeySeed(bytes.size(), firstCharacterSum, phi, piValue));
  keys.Apply(bytes);
  return bytes;
}

bool ConvertHelpPaths(const std::string& sourcePath, const std::string& destinationPath,
                      std::uint32_t firstCharacterSum, float phi, float piValue) {
  std::error_code ec;
  const std::filesystem::path source = PathOf(sourcePath);
  const std::filesystem::path destination = PathOf(destinationPath);
  if (!std::filesystem::is_regular_file(source, ec)) return false;
  const std::uintmax_t length = std::filesystem::file_size(source, ec);
  if (ec) return false;
  std::ifstream in(source, std::ios::binary);
  if (!in) return false;

  // The new file is complete under its temporary name before it replaces the old one.
  std::filesystem::path temporary = destination;
  temporary += ".tmp";
  bool ok = true;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    HelpKeyStream keys(HelpKeySeed(length, firstCharacterSum, phi, piValue));
    const std::uintmax_t blocks = length == 0 ? 0 : 1 + (length - 1) / kBlockSize;
    std::string block;
    for (std::uintmax_t i = 0; i < blocks && ok; ++i) {
      const std::uintmax_t left = length - i * kBlockSize;
      block.resize(static_cast<std::size_t>(left < kBlockSize ? left : kBlockSize));
      in.read(block.data(), static_cast<std::streamsize>(block.size()));
      if (in.gcount() != static_cast<std::streamsize>(block.size())) ok = false;  // shrank meanwhile
      keys.Apply(block);
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    out.flush();
    if (!out) ok = false;
  }
  if (ok) {
    std::filesystem::rename(temporary, destination, ec);
    if (ec) ok = false;
  }
  if (!ok) std::filesystem::remove(temporary, ec);
  return ok;
}

bool TryConvertHelpFile(DomeState& st, Window& win, const std::string& source, const std::string& destination) {
  win.SetBusyPointer();
  bool ok = false;
  try {
    ok = ConvertHelpPaths(st.AppDir + source, st.AppDir + destination, FirstCharacterSum(source, destination),
                          st.Phi, st.PiValue);
  } catch (...) {
    ok = false;  // a failing file system is a failed conversion, never the program's end
  }
  win.SetNormalPointer();
  return ok;
}

void ConvertHelpFile(DomeState& st, Window& win, const std::string& source, const std::string& destination) {
  TryConvertHelpFile(st, win, source, destination);
}

void RefreshHelpStore(DomeState& st, Window& win) {
  std::error_code ec;
  const auto plainTime = std::filesystem::last_write_time(PathOf(st.AppDir + "Orbelo_bak.rtf"), ec);
  if (ec) return;
  const auto storeTime = std::filesystem::last_write_time(PathOf(st.AppDir + "Orbelo.bin"), ec);
  if (ec) return;
  if (!(plainTime > storeTime)) return;
  // The new store replaces the old one only once it is complete: on failure the old one
  // stays and the program starts as usual.
  if (!TryConvertHelpFile(st, win, "Orbelo_bak.rtf", "Orbelo.bin")) win.ShowMessage(kRefreshFailedText);
}
