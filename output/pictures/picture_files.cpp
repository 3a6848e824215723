// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/pictures/picture_files.h"

#include <cmath>
#include <cstdio>

#include "core/files.h"
#include "output/file_write.h"
#include "output/scene/scene_file.h"

namespace {
// The canvas image under its temporary name, then renamed over the old picture.
bool SaveCanvasAs(Canvas& canvas, const std::string& path) {
  const std::string temporary = ClaimTemporaryFor(path);
  if (temporary.empty()) return false;
  if (canvas.SaveCanvasBmp(temporary) && PutInPlace(temporary, path)) return true;
  RemoveQuietly(temporary);
  return false;
}
}  // namespace

std::string DomePictureName(const DomeState& st) { return DomeFileBase(st) + ".bmp"; }

std::string AnimationFrameName(const std::string& prefix, double k) {
  // The integer part of k + 0.5 on three digits: 1 → "001", 71 → "071".
  long number = static_cast<long>(std::floor(k + 0.5));
  char digits[24];
  std::snprintf(digits, sizeof digits, "%03ld", number);
  return prefix + digits + ".bmp";
}

void SaveDomeBmp(DomeState& st, Canvas& canvas, RunHost& host) {
  ReadyOutputDir(st);
  const std::string name = DomePictureName(st);
  if (!SaveCanvasAs(canvas, OutputDir(st) + name)) TellFileNotWritten(st, host, name);
}

void SaveAnimationFrame(DomeState& st, Canvas& canvas, RunHost& host, const std::string& prefix, double k) {
  ReadyOutputDir(st);
  const std::string name = AnimationFrameName(prefix, k);
  if (!SaveCanvasAs(canvas, OutputDir(st) + name)) ReportFrameNotWritten(st, host, prefix, name);
}

void ReportFrameNotWritten(DomeState& st, RunHost& host, const std::string& prefix, const std::string& name) {
  // One message for the whole sequence, not 36.
  TellFileNotWritten(st, host, name, OutputDir(st) + prefix + "*.bmp");
}
