// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/file_write.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "output/scene/viewer_page.h"

std::string FileNotWrittenMessage(const std::string& name, const std::string& folder) {
  return "Le fichier \"" + name + "\" n'a pas pu être écrit dans le répertoire \"" + folder +
         "\" (répertoire protégé en écriture ou disque plein ?). Le dessin continue sans lui.\r" +
         "Désolé !";
}

void TellFileNotWritten(DomeState& st, RunHost& host, const std::string& name, const std::string& key) {
  const std::string folder = OutputDir(st);
  if (!st.FailuresTold.insert(key.empty() ? folder + name : key).second) return;
  host.Tell({FileNotWrittenMessage(name, folder), "Orbelo", MessageKind::Failure});
}

void ForgetFilesTold(DomeState& st) { st.FailuresTold.clear(); }

void ReadyOutputDir(DomeState& st) {
  if (st.UserFilesDir.empty() || st.UserFilesReady) return;
  std::error_code ec;
  std::filesystem::create_directories(PathOf(st.UserFilesDir), ec);
  // The page and its script go together: a script that is not this program's (left by an
  // older one) is replaced, and the page with it.
  const std::string userScript = st.UserFilesDir + kViewerScriptName;
  const std::string userPage = st.UserFilesDir + kViewerPageName;
  std::string script, theirs;
  bool newPage = !std::filesystem::exists(PathOf(userPage), ec);
  if (ReadWholeFile(st.AppDir + kViewerScriptName, script) && !(ReadWholeFile(userScript, theirs) && theirs == script)) {
    st.UserScriptFailed = !WriteFileReplacing(userScript, script);
    newPage = true;
  }
  if (newPage) {
    std::string page;
    if (!ReadWholeFile(st.AppDir + kViewerPageName, page)) page = ShippedViewerPage();
    WriteFileReplacing(userPage, page);
  }
  // Once a run of the program, when it worked; else tried again before the next file.
  st.UserFilesReady = std::filesystem::exists(PathOf(userPage), ec) && !st.UserScriptFailed;
}

std::string ChosenFileNotWrittenMessage(const std::string& path) {
  const auto [name, folder] = NameAndFolder(path);
  return "Le fichier \"" + name + "\" n'a pas pu être écrit dans le répertoire \"" + folder +
         "\" (répertoire protégé en écriture, absent, ou disque plein ?).\rDésolé !";
}

std::optional<std::string> SaveChosenFile(const std::string& path, const std::string& bytes) {
  if (WriteFileReplacing(path, bytes)) return std::nullopt;
  return ChosenFileNotWrittenMessage(path);
}
