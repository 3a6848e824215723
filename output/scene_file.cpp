#include "output/scene_file.h"

#include <charconv>
#include <cmath>

#include "core/files.h"
#include "output/file_write.h"
#include "output/scene_companion.h"

namespace {
constexpr const char* kLineEnd = "\r\n";

std::string ScenePath(const DomeState& st) { return st.AppDir + st.Scene.FileBase + ".g3d"; }
}  // namespace

std::string SceneTrailerText(bool withShade) {
  std::string text = "{LightSources -> {";
  if (withShade) {
    text += "{{0., 0., 2.}, Hue[0.720]}, {{0., 0., -2.}, RGBColor[0.109, 0.0, 0.332]}, ";
    text += "{{2., 0., 0.}, Hue[0.270]}, {{-2., 0., 0.}, RGBColor[0.125, 0.332, 0.0]}, ";
    text += "{{0., 2., 0.}, Hue[0.900]}, {{0., -2., 0.}, RGBColor[0.332, 0.0, 0.133]}}, ";
  } else {
    text += "{{0., 0., 2.}, Hue[0.720]}, {{0., 0., -2.}, Hue[0.720]}, ";
    text += "{{2., 0., 0.}, Hue[0.270]}, {{-2., 0., 0.}, Hue[0.270]}, ";
    text += "{{0., 2., 0.}, Hue[0.900]}, {{0., -2., 0.}, Hue[0.900]}}, ";
  }
  text += "PlotRange -> {{-1.1, 1.1}, {-1.1, 1.1}, {-1.1, 1.1}}, Boxed -> False}]";
  return text;
}

bool SceneFileWanted(const DomeState& st, const Window& win) {
  return (win.Checked("mnuG3DCouleur") || win.Checked("mnuG3DOmbre")) && st.RunPause == 0;
}

std::string DomeFileBase(const DomeState& st) {
  std::string base = "Dôme_" + std::to_string(st.FacesPerVertex) + "-" + std::to_string(st.LatticeA) + "-" +
                     std::to_string(st.LatticeB);
  if (StepSelected(st, 7)) base += "_Dual";
  return base;
}

void OpenSceneFile(DomeState& st) {
  // A run that would open a second file while one is open writes into the first.
  if (st.Scene.Open) return;
  st.Scene.FileBase = DomeFileBase(st);
  st.Scene.Open = true;
  st.Scene.LastLineWritten = false;
  st.Scene.Written = false;
  st.Scene.Text.clear();
  st.Scene.Text += "Graphics3D[{EdgeForm[GrayLevel[0]], ";
  st.Scene.Text += "EdgeForm[AbsoluteThickness[1.]], {";
  st.Scene.Text += kLineEnd;
}

void WriteScenePolygon(DomeState& st, const ScenePoint* corners, int count, bool lastLine) {
  // Nothing is ever written to a file that is not open (or already finished).
  if (!st.Scene.Open || st.Scene.LastLineWritten || count <= 0) return;
  std::string& out = st.Scene.Text;
  out += "Polygon[{{";
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += "}, {";
    out += FormatWithPoint(corners[i].X, "0.000");
    out += ", ";
    out += FormatWithPoint(corners[i].Y, "0.000");
    out += ", ";
    out += FormatWithPoint(-corners[i].Z, "0.000");
  }
  out += lastLine ? "}}]}}, " : "}}], ";
  out += kLineEnd;
  if (lastLine) st.Scene.LastLineWritten = true;
}

void CloseSceneFile(DomeState& st, Window& win) {
  if (!st.Scene.Open) return;
  st.Scene.Text += st.SceneTrailer;
  st.Scene.Text += kLineEnd;
  st.Scene.Open = false;
  st.Scene.Written = WriteFileReplacing(ScenePath(st), st.Scene.Text);
  if (!st.Scene.Written) win.ShowMessage(FileNotWrittenMessage(st.Scene.FileBase + ".g3d", st.AppDir));
  else WriteSceneCompanion(st, win);
  std::string().swap(st.Scene.Text);  // the text may be several megabytes
}

bool SceneFileOpen(const DomeState& st) { return st.Scene.Open; }

bool SceneFileWritten(const DomeState& st) { return st.Scene.Written; }

void FinishSceneFile(DomeState& st, Window& win) {
  if (!st.Scene.Open) return;
  if (st.Scene.LastLineWritten && !win.Quitting()) {
    CloseSceneFile(st, win);
    return;
  }
  // The drawing step stopped before its last face, or the program is ending: an
  // incomplete scene is not put in place of the previous file.
  st.Scene.Open = false;
  st.Scene.Written = false;
  std::string().swap(st.Scene.Text);
}

std::string FormatWithPoint(double value, const std::string& pattern) {
  // The pattern's zeros: those before the point are the least number of whole digits,
  // those after it the exact number of decimals ("0.000": one and three).
  std::size_t point = pattern.find_first_of(".,");
  int wholeDigits = 0;
  int decimals = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '0') continue;
    if (point == std::string::npos || i < point) ++wholeDigits;
    else ++decimals;
  }
  if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  // to_chars never looks at the locale, so the decimal separator is always a point.
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return {};
  std::string text(buffer, end);
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  // A negative value that rounds to zero is written as zero, without a sign.
  if (negative && text.find_first_not_of("0.") == std::string::npos) negative = false;
  std::size_t whole = text.find('.');
  if (whole == std::string::npos) whole = text.size();
  if (static_cast<int>(whole) < wholeDigits) text.insert(0, static_cast<std::size_t>(wholeDigits) - whole, '0');
  else if (wholeDigits == 0 && whole == 1 && text[0] == '0' && decimals > 0) text.erase(0, 1);
  return negative ? "-" + text : text;
}
