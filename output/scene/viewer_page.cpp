// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/scene/viewer_page.h"

#include <filesystem>
#include <system_error>

#include "core/files.h"
#include "core/trim_blanks.h"
#include "output/file_write.h"
#include "output/scene/scene_file.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kPageName = kViewerPageName;
constexpr const char* kNewPageName = "Orbelo_new.htm";
constexpr const char* kOldPageName = "Orbelo_vioc.htm";
constexpr const char* kBackupName = "Orbelo_bak.htm";
constexpr const char* kParamIndent = "               ";  // 15 spaces

const char kShippedPage[] =
#include "shipped_viewer_page.inc"
    ;

bool IsAppletLine(const std::string& line) {
  const std::string s = TrimBlanks(line);  // tabs stay: a tab-indented line is not an applet line
  if (s.size() < 16) return false;  // shorter lines cannot hold the 16 characters compared
  std::string head = s.substr(0, 16);
  for (char& c : head) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return head == "<APPLET ARCHIVE=";
}

bool IsParamLine(const std::string& line) {
  std::string s = TrimBlanks(line);
  if (s.size() < 6) return false;
  s = s.substr(0, 6);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s == "<PARAM";
}

// A folder name as an attribute value of the page: the characters that would end the
// value or start markup are written as character references (other names are unchanged).
std::string AttributeText(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// Read-only on Linux is the absence of write permission; hidden and archive have no
// counterpart there (a hidden file would need another name).
void MakeReadOnly(const std::string& path) {
  std::error_code ec;
  fs::permissions(PathOf(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove, ec);
}
}  // namespace

void RemoveViewerPageLeftovers(const std::string& folder) {
  RemoveQuietly(JoinPath(folder, kNewPageName));
  RemoveQuietly(JoinPath(folder, kOldPageName));
}

const std::string& ShippedViewerPage() {
  static const std::string page(kShippedPage);
  return page;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> RewritePageLines(const std::vector<std::string>& lines, const std::string& appDir,
                                          const std::string& sceneName) {
  std::vector<std::string> out;
  out.reserve(lines.size() + 2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out.push_back(lines[i]);
    if (!IsAppletLine(lines[i])) continue;
    // The two lines after the applet line are its parameters and give way to the new ones.
    // An applet line among the last two lines drops only a parameter line that follows
    // it, so the end of the page is kept whole.
    std::size_t following = lines.size() - 1 - i;
    if (following >= 2) i += 2;
    else if (following == 1 && IsParamLine(lines[i + 1])) i += 1;
    out.push_back(std::string(kParamIndent) + "<PARAM NAME=\"codeBase\" VALUE=\"" + AttributeText(appDir) + "\">");
    out.push_back(std::string(kParamIndent) + "<PARAM NAME=\"INPUT_FILE\" VALUE=\"" + AttributeText(sceneName) + "\">");
  }
  return out;
}

void RewriteViewerPage(DomeState& st, RunHost& host) {
  const std::string base = st.Scene.FileBase.empty() ? DomeFileBase(st) : st.Scene.FileBase;
  ReadyOutputDir(st);
  const std::string folder = OutputDir(st);
  const std::string page = folder + kPageName;

  // A page that has gone is put back from the one the program ships.
  std::string text;
  std::error_code ec;
  if (!fs::exists(PathOf(page), ec)) {
    text = ShippedViewerPage();
  } else if (!ReadWholeFile(page, text)) {
    if (st.FailuresTold.insert(page + " (lecture)").second) {
      host.Tell({std::string("Le fichier \"Orbelo.htm\" du répertoire \"") + folder +
                     "\" n'a pas pu être lu : la page de visualisation n'a pas été mise à jour.\rDésolé !",
                 "Orbelo", MessageKind::Failure});
    }
    return;
  }

  std::string result;
  for (const std::string& line : RewritePageLines(SplitLines(text), folder, base + ".g3d")) {
    result += line;
    result += "\r\n";
  }

  // The new page is built under "Orbelo_new.htm" (a leftover of an interrupted rewrite is
  // replaced) and renamed over the old page in one step, so the folder always holds a
  // whole page; a leftover "Orbelo_vioc.htm" is removed.
  const std::string newPage = folder + kNewPageName;
  if (!WriteWholeFile(newPage, result) || !PutInPlace(newPage, page)) {
    RemoveQuietly(newPage);
    TellFileNotWritten(st, host, kPageName);
    return;
  }
  RemoveQuietly(folder + kOldPageName);

  // The backup holds the same text as the page, read-only. The rename replaces the old
  // backup, read-only or not, and a failed write leaves it as it was.
  const std::string backup = folder + kBackupName;
  if (!WriteFileReplacing(backup, result)) {
    TellFileNotWritten(st, host, kBackupName);
  } else {
    MakeReadOnly(backup);
  }

  // The page works only with the viewer script beside it and, opened from the disc, the
  // companion of its scene file: without them it is not offered to the user.
  if (st.UserScriptFailed) {
    if (st.FailuresTold.insert(folder + kViewerScriptName).second) {
      host.Tell({std::string("Le programme de visualisation \"") + kViewerScriptName +
                     "\" manque dans le répertoire \"" + folder +
                     "\" (répertoire protégé en écriture ou disque plein ?) : la page \"Orbelo.htm\" ne pourra pas "
                     "montrer la géode. Le dessin continue sans elle.\rDésolé !",
                 "Orbelo", MessageKind::Failure});
    }
    return;
  }
  if (st.Scene.CompanionFailed) return;

  if (st.ViewerHintShown == 0) {
    host.Tell({std::string("Pour pouvoir \"manipuler\" la géode que vous venez de dessiner, ") +
                   "c'est-à-dire en changer l'\"attitude\", la mettre en rotation, l'agrandir, " +
                   "la rendre transparente ou la voir en relief, il vous suffit de double-cliquer " +
                   "sur le fichier nommé \"Orbelo.htm\" situé dans votre répertoire \"" + folder + "\" !",
               "Orbelo", MessageKind::Notice});
    st.ViewerHintShown = 1;
  }
}
