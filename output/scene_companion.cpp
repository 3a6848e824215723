#include "output/scene_companion.h"

#include <cstdio>

#include "output/file_write.h"

namespace {
void AppendUnit(std::string& out, unsigned unit) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04x", unit & 0xffffu);
  out += escape;
}

// A code point as one or two \u escapes (UTF-16, as in a script's string literal).
void AppendCodePoint(std::string& out, unsigned code) {
  if (code < 0x10000) {
    AppendUnit(out, code);
    return;
  }
  code -= 0x10000;
  AppendUnit(out, 0xd800 + (code >> 10));
  AppendUnit(out, 0xdc00 + (code & 0x3ff));
}

// The length of the UTF-8 sequence starting at text[i] and its code point, or 0 when the
// bytes there are not well-formed UTF-8 (such a byte is then taken as a Latin-1 letter).
std::size_t DecodeUtf8(const std::string& text, std::size_t i, unsigned& code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = byte(i);
  std::size_t length = lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 && lead < 0xe0 ? 2 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  code = lead & (length == 2 ? 0x1fu : length == 3 ? 0x0fu : 0x07u);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3f);
  }
  const unsigned least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return length;
}

// text as the inside of a double-quoted string literal. A line end of the text becomes
// its escape followed by a line continuation, so the literal keeps the text's lines.
void AppendLiteral(std::string& out, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\\') out += "\\\\";
    else if (c == '"') out += "\\\"";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n\\\r\n";
    else if (c >= 0x20 && c < 0x7f) out += static_cast<char>(c);
    else if (c < 0x80) AppendUnit(out, c);
    else {
      unsigned code = c;
      const std::size_t length = DecodeUtf8(text, i, code);
      AppendCodePoint(out, length ? code : c);
      if (length) i += length - 1;
    }
  }
}
}  // namespace

std::string SceneCompanionName(const std::string& sceneName) { return sceneName + ".js"; }

std::string SceneCompanionText(const std::string& sceneName, const std::string& sceneText) {
  std::string out;
  out.reserve(sceneText.size() + sceneText.size() / 20 + 200);
  out += "// Orbelo: the scene file named below, for its viewer page opened from the disc.\r\n";
  out += "OrbeloSceneFile(\"";
  AppendLiteral(out, sceneName);
  out += "\", \"";
  AppendLiteral(out, sceneText);
  out += "\");\r\n";
  return out;
}

bool WriteSceneCompanion(const DomeState& st, Window& win) {
  const std::string sceneName = st.Scene.FileBase + ".g3d";
  const std::string name = SceneCompanionName(sceneName);
  const std::string path = st.AppDir + name;
  if (WriteFileReplacing(path, SceneCompanionText(sceneName, st.Scene.Text))) return true;
  // The companion of an earlier scene of this name would show that scene: it goes.
  RemoveQuietly(path);
  win.ShowMessage(FileNotWrittenMessage(name, st.AppDir));
  return false;
}
