// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as the logic sees it, in the window's own vocabulary. Controls are
// named by their design names ("txtN", "csh", "mnuE6", "lstDensité" ...).
//
// Setting a text box's text or a scroll bar's value from the program raises its change
// rule at once, exactly as the user's action does (only when the text or value changes).

#include <functional>
#include <string>

#include "core/run_host.h"

class ConstructionWindow;
class HelpWindow;

enum class MouseButton { Left, Right, Middle };

// The rules of the main window; the window calls them when the user acts, or when the
// program sets a text or a value.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void TextChanged(const std::string& box) = 0;
  virtual void ScrollChanged(const std::string& bar) = 0;
  virtual void MenuClicked(const std::string& item) = 0;
  virtual void ButtonClicked(const std::string& button) = 0;  // left-button click
  virtual void ButtonPressed(const std::string& button, MouseButton which) = 0;
  virtual void ListPicked(const std::string& list) = 0;  // a row chosen by click or Enter
  // The canvas's size on screen has changed (the window resized, another screen).
  virtual void CanvasResized() {}
};

// The main window is the host of the runs it starts (see run_host.h): the caption, the
// events, the end of the program and the clock are declared there.
class Window : public RunHost {
 public:

  virtual void SetEvents(WindowEvents* events) = 0;

  // Text boxes.
  virtual std::string Text(const std::string& box) const = 0;
  virtual void SetText(const std::string& box, const std::string& text) = 0;
  virtual void SetFocus(const std::string& control) = 0;

  // Scroll bars.
  virtual int Value(const std::string& bar) const = 0;
  virtual void SetValue(const std::string& bar, int value) = 0;

  // Any control.
  virtual bool Enabled(const std::string& control) const = 0;
  virtual void SetEnabled(const std::string& control, bool enabled) = 0;
  virtual bool Visible(const std::string& control) const = 0;
  virtual void SetVisible(const std::string& control, bool visible) = 0;
  // Place and size in twips (15 twips to a pixel), as the window design gives them.
  virtual void SetBounds(const std::string& control, int left, int top, int width, int height) = 0;
  virtual void Redraw(const std::string& control) = 0;

  // Menu items.
  virtual bool Checked(const std::string& item) const = 0;
  virtual void SetChecked(const std::string& item, bool checked) = 0;

  // List boxes; rows counted from 0, as the control counts them; -1 when none is selected.
  virtual void ListClear(const std::string& list) = 0;
  virtual void ListAdd(const std::string& list, const std::string& row) = 0;
  virtual int ListCount(const std::string& list) const = 0;
  virtual std::string ListRow(const std::string& list, int row) const = 0;
  virtual int ListSelected(const std::string& list) const = 0;

  // The main window. Quitting is true from Quit (or the window's close control) on;
  // LetQuitThrough lets through "Quitter !", Ctrl+Q and the close control, and "Arrêter"
  // and Escape, which stop the run.
  virtual void ShowMessage(const std::string& text) = 0;  // modal, one OK button, title "Orbelo"
  // A message of the floors below: its text in the window's one message box.
  void Tell(const Message& message) final { ShowMessage(message.Text); }
  virtual void SetBusyPointer() = 0;
  virtual void Quit() = 0;  // ends the program at once

  // A run of the steps begins and ends. Meanwhile the window offers to stop it; once it
  // ends, the window tells where its files went (those put in folder since it began). A
  // run that writes no file (a drawing for the view alone) names no folder.
  virtual void RunBegins(const std::string& folder) { (void)folder; }
  virtual void RunEnds(const std::string& folder) { (void)folder; }
  // Where the drawing's files will go, told once at start-up.
  virtual void ShowFilesFolder(const std::string& folder) { (void)folder; }
  // The user asks to stop the run under way (nothing when none is).
  virtual void StopRun() {}

  // The folder that holds the program, ending with "/".
  virtual std::string ProgramFolder() const = 0;
  // The user's own folder for the program's files, "Orbelo" in the user's documents,
  // ending with "/"; empty when the user has none. It need not exist yet.
  virtual std::string UserFilesFolder() const = 0;

  // The help window frmHelp, created once and reused.
  virtual HelpWindow& Help() = 0;

  // The construction window, created once and reused.
  virtual ConstructionWindow& Construction() = 0;
};
