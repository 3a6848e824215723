// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/scene/scene_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "core/files.h"
#include "output/file_write.h"
#include "output/scene/scene_companion.h"

namespace {
constexpr const char* kLineEnd = "\r\n";

std::string ScenePath(const DomeState& st) { return OutputDir(st) + st.Scene.FileBase + ".g3d"; }

// About what the file of this dome will hold, so that its text grows in one buffer: a
// triangle line takes some 85 bytes, a hexagon line twice that.
std::size_t ExpectedSceneBytes(const DomeState& st) {
  const std::size_t faces = st.PolyFaceCount > 0 ? static_cast<std::size_t>(st.PolyFaceCount) : 0;
  const std::size_t inner = st.ModelPointCount > 3 ? static_cast<std::size_t>(st.ModelPointCount - 3) : 1;
  const std::size_t triangles = faces * 6 * inner;
  return 1024 + (StepSelected(st, 7) ? triangles / 6 * 170 : triangles * 85);
}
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

bool SceneFileWanted(const DomeState& st) {
  return st.Drawing.Files.Scene && st.RunPause == 0;
}

std::string DomeFileBase(const DomeState& st) {
  return DomeFileBase(st.FacesPerVertex, st.LatticeA, st.LatticeB, StepSelected(st, 7) ? DomeShape::Dual : DomeShape::Normal);
}

void OpenSceneFile(DomeState& st) {
  // A run that would open a second file while one is open writes into the first.
  if (st.Scene.Open) return;
  st.Scene.FileBase = DomeFileBase(st);
  st.Scene.Open = true;
  st.Scene.LastLineWritten = false;
  st.Scene.Written = false;
  st.Scene.CompanionFailed = false;
  st.Scene.Text.clear();
  st.Scene.Text.reserve(ExpectedSceneBytes(st));
  st.Scene.Text += "Graphics3D[{EdgeForm[GrayLevel[0]], ";
  st.Scene.Text += "EdgeForm[AbsoluteThickness[1.]], {";
  st.Scene.Text += kLineEnd;
}

void WriteScenePolygon(DomeState& st, const ScenePoint* corners, int count, bool lastLine) {
  // Nothing is ever written to a file that is not open (or already finished).
  if (!st.Scene.Open || st.Scene.LastLineWritten || count <= 0) return;
  std::string& out = st.Scene.Text;
  // The line is put together in a small buffer and appended in pieces of it.
  char line[256];
  std::size_t used = 0;
  const auto flush = [&] {
    out.append(line, used);
    used = 0;
  };
  const auto put = [&](const char* text, std::size_t length) {
    std::memcpy(line + used, text, length);
    used += length;
  };
  const auto number = [&](double value) {
    if (sizeof line - used < kThousandthsRoom) flush();
    char* end = PutThousandths(line + used, value);
    if (end) {
      used = static_cast<std::size_t>(end - line);
      return;
    }
    flush();
    out += FormatWithPoint(value, "0.000");
  };
  put("Polygon[{{", 10);
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      if (sizeof line - used < 4) flush();
      put("}, {", 4);
    }
    number(corners[i].X);
    put(", ", 2);
    number(corners[i].Y);
    put(", ", 2);
    number(-corners[i].Z);
  }
  if (sizeof line - used < 12) flush();
  if (lastLine) put("}}]}}, \r\n", 9);
  else put("}}], \r\n", 7);
  flush();
  if (lastLine) st.Scene.LastLineWritten = true;
}

void CloseSceneFile(DomeState& st, RunHost& host) {
  if (!st.Scene.Open) return;
  st.Scene.Text += st.SceneTrailer;
  st.Scene.Text += kLineEnd;
  st.Scene.Open = false;
  ReadyOutputDir(st);
  {
    // The companion is made while the scene file goes to the disc, and put beside it after.
    SceneCompanionWriter companion(st);
    ReplacingFile scene(ScenePath(st));
    st.Scene.CompanionFailed = false;
    FileMover mover;
    st.Scene.Written = scene.Write(st.Scene.Text) && scene.Complete() && PlaceSceneFile(st, host, scene, companion, mover);
    if (!st.Scene.Written) TellFileNotWritten(st, host, st.Scene.FileBase + ".g3d");
  }
  std::string().swap(st.Scene.Text);  // the text may be several megabytes
}

bool PlaceSceneFile(DomeState& st, RunHost& host, ReplacingFile& scene, SceneCompanionWriter& companion,
                    FileMover& mover) {
  const bool companionReady = companion.Complete();
  std::string aside;
  std::error_code ec;
  // Only a file goes aside: a folder in the companion's way stays, and the companion fails.
  const auto old = std::filesystem::symlink_status(PathOf(companion.Path()), ec).type();
  if (old == std::filesystem::file_type::regular || old == std::filesystem::file_type::symlink) {
    aside = ClaimTemporaryFor(companion.Path());
    if (aside.empty() || !mover.Move(companion.Path(), aside)) {
      // The old companion stays where it is: the old scene file must stay with it.
      RemoveQuietly(aside);
      return false;
    }
  }
  if (!scene.Place(mover)) {
    if (!aside.empty()) mover.Move(aside, companion.Path());
    return false;
  }
  if (!aside.empty()) RemoveQuietly(aside);
  st.Scene.CompanionFailed = !(companionReady && companion.Place(mover));
  if (st.Scene.CompanionFailed) TellFileNotWritten(st, host, companion.Name());
  return true;
}

bool SceneFileOpen(const DomeState& st) { return st.Scene.Open; }

bool SceneFileWritten(const DomeState& st) { return st.Scene.Written; }

void FinishSceneFile(DomeState& st, RunHost& host) {
  if (!st.Scene.Open) return;
  if (st.Scene.LastLineWritten && !host.RunStopped()) {
    CloseSceneFile(st, host);
    return;
  }
  // The drawing step stopped before its last face, or the program is ending: an
  // incomplete scene is not put in place of the previous file.
  DropSceneFile(st);
}

void DropSceneFile(DomeState& st) {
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

char* PutThousandths(char* at, double value) {
  // Coordinates are a few units: beyond a million (and for a value that is not finite)
  // the general formatter takes over.
  if (!(std::fabs(value) < 1e6)) return nullptr;
  const double scaled = value * 1000;
  const auto whole = static_cast<std::int64_t>(scaled);  // toward zero
  const double fraction = scaled - static_cast<double>(whole);  // exact, in (-1, 1)
  // The product is within half a unit in its last place (under 2^-23 below 1e9) of the
  // true thousandths of value. Only a true value within that of a half could round the
  // other way: the general formatter, which rounds the exact binary value, takes those.
  if (std::fabs(std::fabs(fraction) - 0.5) < 1e-6) return nullptr;
  const std::int64_t rounded = whole + (fraction > 0.5 ? 1 : 0) - (fraction < -0.5 ? 1 : 0);
  // A negative value that rounds to zero is written as zero, without a sign.
  if (rounded < 0) *at++ = '-';
  // At most 10^9 thousandths: 32 bits hold them.
  const auto magnitude = static_cast<std::uint32_t>(rounded < 0 ? -rounded : rounded);
  const std::uint32_t units = magnitude / 1000;
  const std::uint32_t thousandths = magnitude % 1000;
  if (units < 10) {
    *at++ = static_cast<char>('0' + units);
  } else {
    char digits[8];
    int n = 0;
    for (auto u = units; u != 0; u /= 10) digits[n++] = static_cast<char>('0' + u % 10);
    while (n > 0) *at++ = digits[--n];
  }
  at[0] = '.';
  at[1] = static_cast<char>('0' + thousandths / 100);
  at[2] = static_cast<char>('0' + thousandths / 10 % 10);
  at[3] = static_cast<char>('0' + thousandths % 10);
  return at + 4;
}
