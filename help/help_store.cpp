// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_store.h"

#include <filesystem>
#include <system_error>

#include "core/files.h"
#include "help/help_key_stream.h"

namespace {

// Told once at start-up when a newer plain help text could not replace the store.
const char* const kRefreshFailedText =
    "Le fichier d'aide « Orbelo.bin » n'a pas pu être remis à jour depuis « Orbelo_bak.rtf » : "
    "l'ancien fichier d'aide est gardé. \rDésolé !";

}  // namespace

std::string ConvertHelpBytes(std::string bytes, std::uint32_t firstCharacterSum, float phi, float piValue) {
  HelpKeyStream keys(HelpKeySeed(bytes.size(), firstCharacterSum, phi, piValue));
  keys.Apply(bytes);
  return bytes;
}

bool ConvertHelpPaths(const std::string& sourcePath, const std::string& destinationPath,
                      std::uint32_t firstCharacterSum, float phi, float piValue) {
  // The help document is small: it is read whole, so its length is the length of what
  // was read, and the new file is complete under its temporary name before it replaces
  // the old one.
  std::string bytes;
  if (!ReadWholeFile(sourcePath, bytes)) return false;
  return WriteFileReplacing(destinationPath, ConvertHelpBytes(std::move(bytes), firstCharacterSum, phi, piValue));
}

bool TryConvertHelpFile(DomeState& st, Window& win, const std::string& source, const std::string& destination) {
  win.SetBusyPointer();
  bool ok = false;
  try {
    ok = ConvertHelpPaths(JoinPath(st.AppDir, source), JoinPath(st.AppDir, destination),
                          FirstCharacterSum(source, destination), st.Phi, st.PiValue);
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
  const auto plainTime = std::filesystem::last_write_time(PathOf(JoinPath(st.AppDir, "Orbelo_bak.rtf")), ec);
  if (ec) return;
  const auto storeTime = std::filesystem::last_write_time(PathOf(JoinPath(st.AppDir, "Orbelo.bin")), ec);
  if (ec) return;
  if (!(plainTime > storeTime)) return;
  // The new store replaces the old one only once it is complete: on failure the old one
  // stays and the program starts as usual.
  if (!TryConvertHelpFile(st, win, "Orbelo_bak.rtf", "Orbelo.bin")) win.ShowMessage(kRefreshFailedText);
}
