// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window for logic tests: it keeps the controls' state, records messages and
// captions, and raises change rules synchronously when a text or a value changes, as the
// real window does. Its clocks are fake and only move when asked. It knows the window's
// control names and kinds: a test that reaches another control fails.

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/window.h"
#include "support/control_names.h"
#include "support/fake_construction_window.h"
#include "support/fake_help_window.h"

// Stands in for the main window by keeping control state in maps keyed by name and passing changes
// straight to the attached event receiver. Tests drive it through the user actions, the code under
// test goes through the Window overrides, and both work on the same maps. Calls that take a
// control name first check it against the table of known controls; a bad name fails the test, but
// the call still goes on. Events run inside the call that causes them, after the new state is
// stored, so a receiver reads the new value and may call back in. Time, pauses and repeated tasks
// move only when called for.
class FakeWindow : public Window {
 public:
  // Fills the maps directly, so the starting state raises no events. Names left out take the
  // default of their getter: enabled, visible, but not checked.
  FakeWindow() {
    texts_ = {{"txtN", "5"}, {"txta", "3"}, {"txtb", "1"}, {"txth", ""}, {"txtv", ""}};
    ranges_ = {{"csh", {-180, 180}}, {"csv", {-90, 90}}};
    values_ = {{"csh", 0}, {"csv", 0}};
    enabled_ = {{"csh", false}, {"csv", false}};
    for (const char* item : {"mnuE6", "mnuColor", "mnuNoir", "mnuP1"}) checked_[item] = true;
    visible_ = {{"lstDensité", false}, {"lstS", false}, {"pct1", true}};
  }

  // Test hooks.
  std::vector<std::string> Messages;
  std::vector<std::string> Captions;  // every caption set, in order
  std::vector<std::string> Focus;
  std::function<void()> OnLetEventsRun;  // runs inside LetEventsRun, to inject events
  int LetEventsRunCount = 0;
  std::function<void()> OnLetQuitThrough;  // runs inside LetQuitThrough (a pause), to quit there
  int LetQuitThroughCount = 0;
  int RefreshCount = 0;
  bool Busy = false;
  int BusyCount = 0;
  bool QuitCalled = false;
  double ClockTick = 0.001;  // each read of a clock moves it this far
  double Now = 36000;        // seconds since midnight
  double Slept = 0;
  std::string Folder = "/tmp/orbelo-tests/";
  std::string UserFolder;  // the user's own folder; none by default
  FakeHelpWindow HelpForm;
  FakeConstructionWindow ConstructionForm;
  WindowEvents* Events() const { return events_; }

  // User actions, for tests.
  void Type(const std::string& box, const std::string& text) { SetText(box, text); }
  // Goes by the name's prefix: "mnuE1" reaches MenuClicked and "cmdGo" ButtonClicked. Neither the
  // enabled state nor the check mark is consulted or changed, so a disabled item can still be
  // clicked from a test.
  void Click(const std::string& name) {
    ExpectControl(name, "Click", {ControlKind::MenuItem, ControlKind::Button});
    if (!events_) return;
    if (name.rfind("mnu", 0) == 0) events_->MenuClicked(name);
    else events_->ButtonClicked(name);
  }
  void Press(const std::string& button, MouseButton which) {
    ExpectControl(button, "Press", {ControlKind::Button});
    if (events_) events_->ButtonPressed(button, which);
  }
  void Pick(const std::string& list, int row) {
    ExpectControl(list, "Pick", {ControlKind::List});
    // Stored before the event, so the receiver already gets the new row from ListSelected. The row
    // is not checked against the list's length.
    selected_[list] = row;
    if (events_) events_->ListPicked(list);
  }
  std::map<std::string, std::vector<int>> Bounds;
  std::map<std::string, std::vector<std::string>> Lists;

  // The tasks given to RepeatWhile, run only when a test asks: each once, keeping those
  // that ask again.
  std::vector<std::function<bool()>> Repeats;
  void RunRepeats() {
    std::vector<std::function<bool()>> now;
    // Swapping the tasks out first lets one call RepeatWhile while it runs: the newcomer lands in
    // Repeats and waits for the next RunRepeats, and the loop's own vector is not disturbed. Of
    // three tasks where the second returns false, the first and third are kept, in that order.
    now.swap(Repeats);
    for (auto& task : now) {
      if (task()) Repeats.push_back(std::move(task));
    }
  }

  // The receiver is not owned and must outlive its use here; with none attached, changes are
  // stored silently.
  void SetEvents(WindowEvents* events) override { events_ = events; }

  std::string Text(const std::string& box) const override {
    ExpectControl(box, "Text", {ControlKind::TextBox});
    auto it = texts_.find(box);
    return it == texts_.end() ? std::string() : it->second;
  }
  void SetText(const std::string& box, const std::string& text) override {
    ExpectControl(box, "SetText", {ControlKind::TextBox});
    auto it = texts_.find(box);
    // Setting the text already there raises nothing, so typing "5" into txtN at the start has no
    // effect. This also ends the recursion when a change rule writes the same text back.
    if (it != texts_.end() && it->second == text) return;
    texts_[box] = text;
    if (events_) events_->TextChanged(box);
  }
  void SetFocus(const std::string& control) override {
    ExpectControl(control, "SetFocus");
    Focus.push_back(control); }

  int Value(const std::string& bar) const override {
    ExpectControl(bar, "Value", {ControlKind::ScrollBar});
    auto it = values_.find(bar);
    return it == values_.end() ? 0 : it->second;
  }
  void SetValue(const std::string& bar, int value) override {
    ExpectControl(bar, "SetValue", {ControlKind::ScrollBar});
    auto r = ranges_.find(bar);
    // Clamped before the comparison: with csh at 180, setting 200 becomes 180 again and no event
    // is raised.
    if (r != ranges_.end()) value = std::clamp(value, r->second.first, r->second.second);
    auto now = values_.find(bar);
    if (now != values_.end() && now->second == value) return;
    values_[bar] = value;
    if (events_) events_->ScrollChanged(bar);
  }

  bool Enabled(const std::string& control) const override {
    ExpectControl(control, "Enabled");
    // Looked up with find because operator[] would insert an entry and cannot be used in a const
    // method.
    auto it = enabled_.find(control);
    return it == enabled_.end() ? true : it->second;
  }
  void SetEnabled(const std::string& control, bool enabled) override {
    ExpectControl(control, "SetEnabled");
    enabled_[control] = enabled; }
  bool Visible(const std::string& control) const override {
    ExpectControl(control, "Visible");
    auto it = visible_.find(control);
    return it == visible_.end() ? true : it->second;
  }
  void SetVisible(const std::string& control, bool visible) override {
    ExpectControl(control, "SetVisible");
    visible_[control] = visible; }
  void SetBounds(const std::string& control, int left, int top, int width, int height) override {
    ExpectControl(control, "SetBounds");
    Bounds[control] = {left, top, width, height};
  }
  void Redraw(const std::string& control) override { ExpectControl(control, "Redraw"); }

  bool Checked(const std::string& item) const override {
    ExpectControl(item, "Checked", {ControlKind::MenuItem});
    auto it = checked_.find(item);
    // An item never set reads as unchecked, unlike Enabled and Visible, whose default is true.
    return it != checked_.end() && it->second;
  }
  void SetChecked(const std::string& item, bool checked) override {
    ExpectControl(item, "SetChecked", {ControlKind::MenuItem});
    checked_[item] = checked; }

  void ListClear(const std::string& list) override {
    ExpectControl(list, "ListClear", {ControlKind::List});
    // Emptying a list also drops its selection, without raising ListPicked.
    Lists[list].clear(); selected_[list] = -1; }
  void ListAdd(const std::string& list, const std::string& row) override {
    ExpectControl(list, "ListAdd", {ControlKind::List});
    Lists[list].push_back(row); }
  int ListCount(const std::string& list) const override {
    ExpectControl(list, "ListCount", {ControlKind::List});
    auto it = Lists.find(list);
    return it == Lists.end() ? 0 : static_cast<int>(it->second.size());
  }
  std::string ListRow(const std::string& list, int row) const override {
    ExpectControl(list, "ListRow", {ControlKind::List});
    auto it = Lists.find(list);
    // A row outside the list gives an empty string, which covers the -1 that ListSelected returns
    // when nothing is picked.
    if (it == Lists.end() || row < 0 || row >= static_cast<int>(it->second.size())) return {};
    return it->second[row];
  }
  int ListSelected(const std::string& list) const override {
    ExpectControl(list, "ListSelected", {ControlKind::List});
    auto it = selected_.find(list);
    return it == selected_.end() ? -1 : it->second;
  }

  void SetCaption(const std::string& text) override { caption_ = text; Captions.push_back(text); }
  std::string Caption() const override { return caption_; }
  void RefreshWindow() override { ++RefreshCount; }
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  // Busy is a flag, not a depth: one SetNormalPointer clears it however many times it was set.
  // BusyCount keeps the number of calls.
  void SetBusyPointer() override { Busy = true; ++BusyCount; }
  void SetNormalPointer() override { Busy = false; }
  void LetEventsRun() override {
    // Counted before the hook runs, so a hook can act on a given call, such as the third, by
    // reading the count.
    ++LetEventsRunCount;
    if (OnLetEventsRun) {
      auto hook = OnLetEventsRun;  // a hook may clear itself
      hook();
    }
  }
  // Only raises the flag that Quitting reports; the caller goes on running until it asks.
  void Quit() override { QuitCalled = true; }
  bool Quitting() const override { return QuitCalled; }
  void LetQuitThrough() override {
    ++LetQuitThroughCount;
    if (OnLetQuitThrough) {
      // Copied so that the hook may replace or clear OnLetQuitThrough while it is running.
      auto hook = OnLetQuitThrough;
      hook();
    }
  }

  // Moves the clock before returning it, so the first read gives 36000.001 by default. A loop that
  // waits for a time to pass therefore ends without real waiting, provided ClockTick is above
  // zero.
  double MonotonicSeconds() override { Now += ClockTick; return Now; }
  // Returns at once; the whole pause is added to the clock and to the total in Slept.
  void SleepSeconds(double seconds) override { Slept += seconds; Now += seconds; }
  // The interval is ignored and the task is not run here; it waits for RunRepeats.
  void RepeatWhile(double, std::function<bool()> task) override { Repeats.push_back(std::move(task)); }

  std::string ProgramFolder() const override { return Folder; }
  std::string UserFilesFolder() const override { return UserFolder; }
  HelpWindow& Help() override { return HelpForm; }
  ConstructionWindow& Construction() override { return ConstructionForm; }

 private:
  WindowEvents* events_ = nullptr;
  // The starting caption is not in Captions, which holds only those set later.
  std::string caption_ = "Etude et visualisation des dômes géodésiques";
  std::map<std::string, std::string> texts_;
  std::map<std::string, int> values_;
  std::map<std::string, std::pair<int, int>> ranges_;
  std::map<std::string, bool> enabled_, visible_, checked_;
  std::map<std::string, int> selected_;
};
