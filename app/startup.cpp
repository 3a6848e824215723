// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <cmath>
#include <exception>

#include "app/choice_of_n.h"
#include "core/files.h"
#include "core/numbers.h"
#include "geometry/lattice.h"
#include "help/help_store.h"
#include "output/scene/viewer_page.h"

std::string UnexpectedFailureText() { return "Désolé! \rErreur imprévue !"; }

namespace {

std::int16_t PixelsToInt16(double pixels) { return ToInt16(pixels).value_or(0); }

// A write cut short between the write and the rename (the program killed, the machine
// stopped) leaves its temporary file; nothing else would ever remove it.
void RemoveLeftovers(const std::string& folder) {
  RemoveStaleTemporaries(folder);
  RemoveViewerPageLeftovers(folder);
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Steps 5 to 16; any exception here is an unexpected failure.
void StartUpBody(DomeState& st, Window& win, Canvas& canvas, bool leftoversRemoved) {
  if (!leftoversRemoved) RemoveLeftovers(OutputDir(st));
  RefreshHelpStore(st, win);

  st.CanvasWidth = PixelsToInt16(canvas.PixelWidth());
  st.CanvasHeight = PixelsToInt16(canvas.PixelHeight());

  st.WorldTop = 2.2f;
  st.WorldBottom = -2.2f;
  // Same scale on both axes: the half width follows the canvas's outer proportions.
  st.HalfWidth = static_cast<float>(st.WorldTop * canvas.OuterAspect());
  st.NegHalfWidth = -st.HalfWidth;
  st.OriginShift = 0.3f;
  // The origin, centre of every dome, sits right of the canvas centre.
  st.WorldLeft = st.NegHalfWidth * (1.0f + st.OriginShift);
  st.WorldRight = st.HalfWidth * (1.0f - st.OriginShift);

  st.MaxA = 33;

  win.SetChecked("mnuE6", true);
  for (int k = 1; k <= 7; ++k) st.StepOn(k) = 0;
  st.StepOn(6) = 1;

  win.SetChecked("mnuNoir", true);
  win.SetChecked("mnuGif", true);
  canvas.SetPenColour(MakeRgb(0, 0, 0));

  ApplyViewPresets(st, win);

  st.PauseSeconds = 1;
  win.SetChecked("mnuP1", true);
  st.DomeShown = 0;
  SetNeighbourSteps(st);
}

}  // namespace

ReadiedFolder ReadyProgramFolder(const std::string& programFolder) noexcept {
  ReadiedFolder readied;
  try {
    readied.Folder = WithSlash(programFolder);
    readied.TakesFiles = FolderTakesFiles(readied.Folder);
    // Otherwise the files go to the user's folder, which only the window can name.
    if (readied.TakesFiles) {
      RemoveLeftovers(readied.Folder);
      readied.LeftoversRemoved = true;
    }
  } catch (...) {
    // Nothing readied: StartUp does it all itself, and tells a failure there.
    readied = ReadiedFolder{};
  }
  return readied;
}

bool StartUp(DomeState& st, Window& win, Canvas& canvas) { return StartUp(st, win, canvas, nullptr); }

bool StartUp(DomeState& st, Window& win, Canvas& canvas, const ReadiedFolder* readied) {
  st.AppDir = WithSlash(win.ProgramFolder());
  if (readied && (readied->Folder.empty() || readied->Folder != st.AppDir)) readied = nullptr;
  // An installed program's folder is not the user's to write: the files then go to the
  // user's own folder, made on first use.
  st.UserFilesDir.clear();
  st.UserFilesReady = false;
  if (!(readied ? readied->TakesFiles : FolderTakesFiles(st.AppDir))) {
    st.UserFilesDir = win.UserFilesFolder();
    if (!st.UserFilesDir.empty() && st.UserFilesDir.back() != '/') st.UserFilesDir += '/';
  }
  st.GifMode = 0;
  st.ViewerHintShown = 0;
  st.Phi = static_cast<float>((std::sqrt(5.0) + 1.0) / 2.0);
  st.PiValue = static_cast<float>(std::acos(-1.0));

  // From here an unexpected failure is told to the user and ends the program. A missing
  // file is no failure: the steps that read files simply go on without them.
  try {
    StartUpBody(st, win, canvas, readied && readied->LeftoversRemoved && OutputDir(st) == readied->Folder);
    win.ShowFilesFolder(OutputDir(st));
  } catch (const std::exception&) {
    win.ShowMessage(UnexpectedFailureText());
    win.Quit();
    return false;
  }
  return true;
}
