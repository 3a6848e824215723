// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/run_steps.h"

#include <algorithm>
#include <functional>
#include <string>

#include "app/menus.h"
#include "core/captions.h"
#include "core/numbers.h"
#include "output/dome_files.h"
#include "output/scene/scene_file.h"
#include "output/scene/viewer_page.h"
#include "render/dome.h"
#include "render/dual_dome.h"
#include "render/geodesic_points.h"
#include "render/grid.h"
#include "render/step1.h"
#include "render/view.h"

namespace {

constexpr const char* kPreparatoryStep = "étape préparatoire n° ";

// Slices of a pause: short enough to end on time, long enough not to spin.
constexpr double kPauseSlice = 0.05;

// Lets pending events run; false when one of them ended the program, or changed N so that
// the tables no longer fit and the picture is out of date.
bool LetEventsRunAndGoOn(DomeState& st, Window& win) {
  if (win.RunStopped()) return false;  // a pause let the stop or the quit through
  win.LetEventsRun();
  if (win.RunStopped()) return false;
  if (PolyhedronFitsN(st)) return true;
  st.DomeShown = 0;
  return false;
}

// Between the drawing steps, whose faces let events run: false once the program is
// ending, or once a change of N has left the picture out of date.
bool PictureStillCurrent(DomeState& st, const Window& win) {
  if (win.RunStopped()) return false;
  if (PolyhedronFitsN(st)) return true;
  st.DomeShown = 0;
  return false;
}

// The scene file is written only in a run of one final step: in the all-steps mode step 6
// would close the file before step 7 writes, so that mode never opens one.
bool SceneFileForThisRun(const DomeState& st) {
  return st.AllSteps == 0 && SceneFileWanted(st) && (StepSelected(st, 6) || StepSelected(st, 7));
}

std::int16_t PixelsToInt16(int pixels) { return ToInt16(pixels).value_or(0); }

// What the final step of a drawing hands on to the picture files only: the scene file has
// been written by the drawing for the screen.
class PictureFilesOnly final : public DomeOutput {
 public:
  explicit PictureFilesOnly(DomeOutput& files) : files_(files) {}
  bool SceneWanted() const override { return false; }
  void AddScenePolygon(const ScenePoint*, int, bool) override {}
  void CloseScene() override {}
  void SavePicture(Canvas& canvas) override { files_.SavePicture(canvas); }
  void SaveFrame(Canvas& canvas, DomeShape shape, int degrees) override { files_.SaveFrame(canvas, shape, degrees); }
  void EndFrames() override { files_.EndFrames(); }

 private:
  DomeOutput& files_;
};

// Draws a picture that may leave files; again is true when it is drawn a second time, for
// the files alone.
using FilePicture = std::function<void(DomeOutput& out, const DomeDrawOptions& options, bool again)>;

// The picture files keep the canvas's first size whatever the window's: where the canvas
// on screen has other pixels, the picture is drawn for the screen without them, then once
// more at the files' size for them alone (the animation frames shown as they come).
void DrawWithFiles(DomeState& st, Window& win, Canvas& canvas, DomeOutput& files, bool viewOnly, bool savesPicture,
                   bool hasFrames, const FilePicture& draw) {
  DomeDrawOptions options;
  if (viewOnly || !canvas.DrawsAtFileSize()) options.PictureFiles = false;
  draw(files, options, false);
  if (viewOnly || canvas.DrawsAtFileSize()) return;
  const bool frames = hasFrames && st.GifMode == 1;
  if (!(frames || (savesPicture && st.Drawing.Files.Picture)) || win.RunStopped() || !PolyhedronFitsN(st)) return;
  PictureFilesOnly out(files);
  const std::int16_t width = st.CanvasWidth, height = st.CanvasHeight;
  canvas.BeginFilePicture(frames);
  st.CanvasWidth = PixelsToInt16(canvas.PixelWidth());
  st.CanvasHeight = PixelsToInt16(canvas.PixelHeight());
  draw(out, DomeDrawOptions{}, true);
  canvas.EndFilePicture();
  st.CanvasWidth = width;
  st.CanvasHeight = height;
}

void DrawSelectedSteps(DomeState& st, Window& win, Canvas& canvas, bool viewOnly) {
  ReadDrawingOptions(win, st.Drawing);
  // A drawing for the view alone (the canvas resized) makes no pause and writes no file.
  const std::int16_t pause = viewOnly ? std::int16_t{0} : st.RunPause;
  win.SetBusyPointer();
  win.SetVisible("lstS", false);
  win.RefreshWindow();
  // The pictures of this run are drawn at the size the canvas now has on screen.
  canvas.SizeToScreen();
  st.CanvasWidth = PixelsToInt16(canvas.PixelWidth());
  st.CanvasHeight = PixelsToInt16(canvas.PixelHeight());
  canvas.ClearCanvas();
  canvas.SetFillStyle(FillStyle::Solid);
  if (!LetEventsRunAndGoOn(st, win)) return;

  win.SetEnabled("csh", true);
  win.SetEnabled("csv", true);
  win.SetText("txth", std::to_string(win.Value("csh")));
  win.SetText("txtv", std::to_string(win.Value("csv")));

  // Tilt by the vertical bar, then spin by the horizontal one, each box showing its bar.
  st.Drawing.View = {win.Value("csh"), win.Value("csv")};
  win.SetText("txtv", std::to_string(st.Drawing.View.Tilt));
  ApplyTilt(st, st.Drawing.View.Tilt);
  win.SetText("txth", std::to_string(st.Drawing.View.Spin));
  ApplySpin(st, st.Drawing.View.Spin);

  if (StepSelected(st, 2) || StepSelected(st, 3)) ChooseModelFace(st);
  else st.ModelFace = 0;

  st.DomeShown = 1;
  if (!LetEventsRunAndGoOn(st, win)) return;

  if (StepSelected(st, 1)) {
    DrawStep1(st, canvas, win);
    Pause(win, pause);
  }
  if (!LetEventsRunAndGoOn(st, win)) return;

  if (st.AllSteps == 1) {
    for (int k = 2; k <= 4; ++k) {
      ShowStepCaption(win, k);
      SetGridFaceRanges(st, k);
      DrawLatticeGrid(st, canvas);
      Pause(win, pause);
      if (win.RunStopped()) return;
    }
  } else {
    int highest = 0;
    for (int k = 2; k <= 4; ++k) {
      if (StepSelected(st, k)) highest = k;
    }
    if (highest != 0) {
      ShowStepCaption(win, highest);
      SetGridFaceRanges(st, highest);
      DrawLatticeGrid(st, canvas);
    }
  }

  if (StepSelected(st, 5)) {
    ShowStepCaption(win, 5);
    // In the all-steps run the points go over the grid of step 4.
    if (st.AllSteps == 0) {
      SetGridFaceRanges(st, 5);
      DrawLatticeGrid(st, canvas);
    }
    DrawGeodesicPoints(st, canvas);
  }
  if (!LetEventsRunAndGoOn(st, win)) return;

  DomeFiles files(st, win);
  if (StepSelected(st, 5)) {
    // Its picture file, when it has one, is the grid and points under the wire frame.
    DrawWithFiles(st, win, canvas, files, viewOnly, !StepSelected(st, 7), false,
                  [&](DomeOutput& out, const DomeDrawOptions& options, bool again) {
                    if (again) {
                      canvas.ClearCanvas();
                      if (st.AllSteps == 0) {
                        SetGridFaceRanges(st, 5);
                        DrawLatticeGrid(st, canvas);
                      }
                      DrawGeodesicPoints(st, canvas);
                    }
                    DrawDome(st, canvas, win, out, PassKind::WireFrame, options);
                  });
  }
  if (StepSelected(st, 6)) Pause(win, pause);
  // No scene file is opened under the name of an N that came while step 5 was drawn.
  if (!PictureStillCurrent(st, win)) return;

  bool sceneOpened = false;
  if (!viewOnly && SceneFileForThisRun(st) && !SceneFileOpen(st)) {
    OpenSceneFile(st);
    sceneOpened = SceneFileOpen(st);
  }

  if (StepSelected(st, 6)) {
    DrawWithFiles(st, win, canvas, files, viewOnly, !StepSelected(st, 7), true,
                  [&](DomeOutput& out, const DomeDrawOptions& options, bool) {
                    DrawDome(st, canvas, win, out, PassKind::Shaded, options);
                  });
  }
  if (!StepSelected(st, 5) && !StepSelected(st, 6) && StepSelected(st, 7) && PolyhedronFitsN(st)) {
    DrawDome(st, canvas, win, files, PassKind::WireFrame);
  }
  if (StepSelected(st, 7) && PolyhedronFitsN(st) && !win.RunStopped()) {
    Pause(win, pause);
    if (!win.RunStopped()) {
      DrawWithFiles(st, win, canvas, files, viewOnly, true, true,
                    [&](DomeOutput& out, const DomeDrawOptions& options, bool) {
                      DrawDualDome(st, canvas, win, out, options);
                    });
    }
  }

  if (sceneOpened) {
    // A file the drawing step left open is closed when complete, dropped otherwise, and
    // dropped too when N changed under the drawing (it would not be the dome its name says).
    if (PolyhedronFitsN(st)) FinishSceneFile(st, win);
    else DropSceneFile(st);
    // The page names only a scene file that this run has put in place, and is left alone
    // once the program is ending (a quit among the frames comes after the file is whole).
    if (SceneFileWritten(st) && SceneFileForThisRun(st) && !win.RunStopped()) RewriteViewerPage(st, win);
  }
}

}  // namespace

namespace {

void Run(DomeState& st, Window& win, Canvas& canvas, bool viewOnly) {
  RequestQueue& queue = st.Requests;
  if (queue.StepsRunning) {
    // Called from an event handled inside this run: drawn again once this run ends.
    queue.Pending = std::max(queue.Pending, viewOnly ? RequestQueue::kView : RequestQueue::kRedraw);
    return;
  }
  // While the steps run, a request that arrives waits (see requests.h); the request being
  // served runs it once this run ends.
  queue.StepsRunning = true;
  // A run without pauses shows its picture once it is whole; the pauses of the all-steps
  // mode and the animation frames show each picture as it comes.
  const bool held = viewOnly || (st.RunPause == 0 && st.GifMode == 0);
  canvas.HoldPictures(held);
  // A drawing for the view alone writes no file: it names no folder.
  const std::string filesFolder = viewOnly ? std::string() : OutputDir(st);
  win.RunBegins(filesFolder);
  DrawSelectedSteps(st, win, canvas, viewOnly);
  // A run the user stopped takes with it the requests that waited for it: the window is
  // left as the stop found it, ready for the next command.
  if (win.RunStopped()) queue.Pending = RequestQueue::kNone;
  win.RunEnds(filesFolder);
  canvas.HoldPictures(false);
  queue.StepsRunning = false;
  win.RefreshWindow();
  win.SetNormalPointer();
}

}  // namespace

void RunSteps(DomeState& st, Window& win, Canvas& canvas) { Run(st, win, canvas, false); }

void RunStepsForView(DomeState& st, Window& win, Canvas& canvas) { Run(st, win, canvas, true); }

void ShowStepCaption(Window& win, int k) {
  win.SetCaption(std::string(kMainCaption) + " : " + kPreparatoryStep + std::to_string(k));
  win.RefreshWindow();
}

void Pause(Window& win, std::int16_t seconds) {
  if (seconds <= 0) return;
  // The monotonic clock: a pause across midnight ends on time too. No event is handled,
  // except quitting or stopping the run, which end the pause at once.
  const double start = win.MonotonicSeconds();
  for (;;) {
    const double left = seconds - (win.MonotonicSeconds() - start);
    if (left <= 0) return;
    win.SleepSeconds(std::min(left, kPauseSlice));
    win.LetQuitThrough();
    if (win.RunStopped()) return;
  }
}
