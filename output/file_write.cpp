#include "output/file_write.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "output/viewer_page.h"

std::string FileNotWrittenMessage(const std::string& name, const std::string& folder) {
  return "Le fichier \"" + name + "\" n'a pas pu être écrit dans le répertoire \"" + folder +
         "\" (répertoire protégé en écriture ou disque plein ?). Le dessin continue sans lui.\r" +
         "Désolé !";
}

void TellFileNotWritten(DomeState& st, Window& win, const std::string& name, const std::string& key) {
  const std::string folder = OutputDir(st);
  if (!st.FailuresTold.insert(key.empty() ? folder + name : key).second) return;
  win.ShowMessage(FileNotWrittenMessage(name, folder));
}

void ForgetFilesTold(DomeState& st) { st.FailuresTold.clear(); }

void ReadyOutputDir(const DomeState& st) {
  if (st.UserFilesDir.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(PathOf(st.UserFilesDir), ec);
  for (const char* name : {kViewerPageName, kViewerScriptName}) {
    const std::string target = st.UserFilesDir + name;
    if (std::filesystem::exists(PathOf(target), ec)) continue;
    std::string bytes;
    if (!ReadWholeFile(st.AppDir + name, bytes)) {
      if (name != kViewerPageName) continue;  // the script that is not there cannot be copied
      bytes = ShippedViewerPage();
    }
    WriteFileReplacing(target, bytes);
  }
}

namespace {

std::pair<std::string, std::string> NameAndFolder(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {path, "."};
  return {path.substr(slash + 1), path.substr(0, slash + 1)};
}

}  // namespace

std::string ChosenFileNotWrittenMessage(const std::string& path) {
  const auto [name, folder] = NameAndFolder(path);
  return "Le fichier \"" + name + "\" n'a pas pu être écrit dans le répertoire \"" + folder +
         "\" (répertoire protégé en écriture, absent, ou disque plein ?).\rDésolé !";
}

std::optional<std::string> SaveChosenFile(const std::string& path, const std::string& bytes) {
  if (WriteFileReplacing(path, bytes)) return std::nullopt;
  return ChosenFileNotWrittenMessage(path);
}
