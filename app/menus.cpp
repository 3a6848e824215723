// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/menus.h"

#include "core/captions.h"
#include "app/requests.h"
#include "output/scene/scene_file.h"

namespace {

// Carries out the option menus and keeps the view bars and their display boxes in agreement.
// RunOptionMenu finds an item by name, lets its function set the ticks and the fields of the
// record, then copies the tint and file ticks into the drawing request. Steps and pauses are held
// in the record and the ticks only show them; for the face tint and the files the ticks themselves
// are the source. The order of this table matters: entry k - 1 is the item of step k.
constexpr const char* kStepItems[] = {"mnuE1", "mnuE2", "mnuE3", "mnuE4", "mnuE5", "mnuE6", "mnuE7"};

struct PauseItem {
  const char* Item;
  std::int16_t Seconds;
};
constexpr PauseItem kPauseItems[] = {{"mnuP1", 1}, {"mnuP2", 2}, {"mnuP3", 3}, {"mnuP5", 5}, {"mnuP8", 8}};

// This and ScrollBarOf are inverses of each other and must be changed together; nullptr marks a
// name that is not one of the pair's.
const char* DisplayBoxOf(const std::string& bar) {
  if (bar == "csh") return "txth";
  if (bar == "csv") return "txtv";
  return nullptr;
}

const char* ScrollBarOf(const std::string& box) {
  if (box == "txth") return "csh";
  if (box == "txtv") return "csv";
  return nullptr;
}

}  // namespace

void SelectStep(DomeState& st, Window& win, int k) {
  // Outside this range nothing is touched, so the record and the ticks cannot disagree.
  if (k < 1 || k > 7) return;
  for (int i = 1; i <= 7; ++i) st.StepOn(i) = 0;
  st.StepOn(k) = 1;
  st.AllSteps = 0;
  // DrawCommand sets RunPause from AllSteps, but a redraw does not pass through it; clearing the
  // pause here keeps a redraw after this choice from waiting.
  st.RunPause = 0;
  for (int i = 1; i <= 7; ++i) win.SetChecked(kStepItems[i - 1], i == k);
  win.SetChecked("mnuE1a7", false);
}

void SelectAllSteps(DomeState& st, Window& win) {
  for (int i = 1; i <= 7; ++i) st.StepOn(i) = 1;
  st.AllSteps = 1;
  // RunPause stays: the next Draw command brings the pauses.
  for (const char* item : kStepItems) win.SetChecked(item, false);
  win.SetChecked("mnuE1a7", true);
}

void SelectPause(DomeState& st, Window& win, std::int16_t seconds) {
  // A length without a menu item, such as 4, is dropped before the record changes; otherwise a
  // pause would be in force with no item ticked.
  bool known = false;
  for (const auto& p : kPauseItems) known = known || p.Seconds == seconds;
  if (!known) return;
  st.PauseSeconds = seconds;
  for (const auto& p : kPauseItems) win.SetChecked(p.Item, p.Seconds == seconds);
}

// The two ticks are set together because ReadDrawingOptions looks at mnuColor alone.
void SelectFaceTint(Window& win, bool grey) {
  win.SetChecked("mnuColor", !grey);
  win.SetChecked("mnuGris", grey);
}

void SelectEdgeTint(Window& win, Canvas& canvas, bool white) {
  // The pen outlines the filled faces of the dome pictures.
  canvas.SetPenColour(white ? MakeRgb(255, 255, 255) : MakeRgb(0, 0, 0));
  win.SetChecked("mnuNoir", !white);
  win.SetChecked("mnuBlanc", white);
}

void TogglePictureOption(Window& win) { win.SetChecked("mnuBmp", !win.Checked("mnuBmp")); }
void ToggleGifOption(Window& win) { win.SetChecked("mnuGif", !win.Checked("mnuGif")); }

void ToggleSceneOption(DomeState& st, Window& win, bool withShade) {
  const char* item = withShade ? "mnuG3DOmbre" : "mnuG3DCouleur";
  const char* other = withShade ? "mnuG3DCouleur" : "mnuG3DOmbre";
  // The two scene items exclude each other, yet both may be off. With mnuG3DCouleur ticked,
  // choosing mnuG3DOmbre ticks it, clears the first and replaces the trailer; choosing mnuG3DOmbre
  // again leaves neither ticked.
  const bool nowChecked = !win.Checked(item);
  win.SetChecked(item, nowChecked);
  // Unchecking keeps the trailer; with both unchecked no scene file is written anyway.
  if (nowChecked) {
    win.SetChecked(other, false);
    st.SceneTrailer = SceneTrailerText(withShade);
  }
}

void ReadDrawingOptions(const Window& win, DrawingRequest& request) {
  request.Faces = win.Checked("mnuColor") ? FaceTint::Colour : FaceTint::Grey;
  request.Files.Picture = win.Checked("mnuBmp");
  request.Files.Gif = win.Checked("mnuGif");
  // Either scene item asks for the file; which of them it was shows only in SceneTrailer.
  request.Files.Scene = win.Checked("mnuG3DCouleur") || win.Checked("mnuG3DOmbre");
}

namespace {

bool RunOneOptionItem(DomeState& st, Window& win, Canvas& canvas, const std::string& item) {
  for (int k = 1; k <= 7; ++k) {
    if (item == kStepItems[k - 1]) {
      SelectStep(st, win, k);
      return true;
    }
  }
  for (const auto& p : kPauseItems) {
    if (item == p.Item) {
      SelectPause(st, win, p.Seconds);
      return true;
    }
  }
  if (item == "mnuE1a7") SelectAllSteps(st, win);
  else if (item == "mnuColor") SelectFaceTint(win, false);
  else if (item == "mnuGris") SelectFaceTint(win, true);
  else if (item == "mnuNoir") SelectEdgeTint(win, canvas, false);
  else if (item == "mnuBlanc") SelectEdgeTint(win, canvas, true);
  else if (item == "mnuBmp") TogglePictureOption(win);
  else if (item == "mnuGif") ToggleGifOption(win);
  else if (item == "mnuG3DCouleur") ToggleSceneOption(st, win, false);
  else if (item == "mnuG3DOmbre") ToggleSceneOption(st, win, true);
  else return false;
  return true;
}

}  // namespace

bool RunOptionMenu(DomeState& st, Window& win, Canvas& canvas, const std::string& item) {
  if (!RunOneOptionItem(st, win, canvas, item)) return false;
  // Done after the item has run, since the request is read from the ticks it has just changed.
  ReadDrawingOptions(win, st.Drawing);
  return true;
}

void ViewScrollChanged(DomeState& st, Window& win, Canvas& canvas, const std::string& bar) {
  const char* box = DisplayBoxOf(bar);
  if (!box) return;
  win.SetText(box, std::to_string(win.Value(bar)));
  // ApplyViewPresets sets DomeShown to 0 before it moves the bars, so a change of N does not ask
  // for a redraw of the old dome at each bar.
  if (st.DomeShown == 1) RequestRedraw(st, win, canvas);
}

void DisplayBoxChanged(Window& win, const std::string& box) {
  // Typing into a display box has no lasting effect: it shows its bar's value again.
  if (const char* bar = ScrollBarOf(box)) win.SetText(box, std::to_string(win.Value(bar)));
}

void ToggleGifMode(DomeState& st, Window& win) {
  // Swaps 0 and 1, and relies on GifMode holding one of these two.
  st.GifMode = static_cast<std::int16_t>(1 - st.GifMode);
  win.SetCaption(st.GifMode == 1 ? kGifCaption : kMainCaption);
}
