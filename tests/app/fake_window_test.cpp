// SPDX-License-Identifier: GPL-3.0-or-later
// The fake window stands for the real one only if it refuses what the real one lacks: a
// misspelt control name, or a control asked for as another kind, fails the test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

#include "support/fake_window.h"

namespace {

// A wrong use of the fake window and a piece of the failure it must raise. Name also ends the
// test's name, so it holds only letters.
struct Misuse {
  const char* Name;
  std::function<void(FakeWindow&)> Act;
  const char* Said;
  // Found by GoogleTest through the argument's type; without it a failed case would be printed as
  // raw bytes.
  friend void PrintTo(const Misuse& m, std::ostream* os) { *os << m.Name; }
};

class FakeWindowMisuse : public ::testing::TestWithParam<Misuse> {};

TEST_P(FakeWindowMisuse, FailsTheTest) {
  FakeWindow win;
  // Catches the failure instead of passing it on: the test passes when Act raises exactly one
  // non-fatal failure whose text contains Said, and fails when it raises none.
  EXPECT_NONFATAL_FAILURE(GetParam().Act(win), GetParam().Said);
}

// The first five cases use names the window lacks, down to a wrong capital or a missing accent;
// the last five use real controls as another kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, FakeWindowMisuse,
    ::testing::Values(
        Misuse{"MisspeltMenuItem", [](FakeWindow& w) { (void)w.Checked("mnuBpm"); }, "Checked(\"mnuBpm\"): the main window has no control"},
        Misuse{"MisspeltTextBox", [](FakeWindow& w) { w.SetText("txtA", "3"); }, "SetText(\"txtA\")"},
        Misuse{"CaseMatters", [](FakeWindow& w) { (void)w.Value("CSH"); }, "Value(\"CSH\")"},
        Misuse{"AccentMatters", [](FakeWindow& w) { w.SetVisible("lstDensite", true); }, "SetVisible(\"lstDensite\")"},
        Misuse{"UnknownButton", [](FakeWindow& w) { w.Click("cmdPause"); }, "Click(\"cmdPause\")"},
        Misuse{"ScrollBarAsTextBox", [](FakeWindow& w) { (void)w.Text("csh"); }, "csh is a scroll bar, not a text box"},
        Misuse{"TextBoxAsScrollBar", [](FakeWindow& w) { w.SetValue("txth", 5); }, "txth is a text box, not a scroll bar"},
        Misuse{"ButtonAsMenuItem", [](FakeWindow& w) { w.SetChecked("cmdGo", true); }, "cmdGo is a command button, not a menu item"},
        Misuse{"ListAsButton", [](FakeWindow& w) { w.Press("lstS", MouseButton::Right); }, "lstS is a list box, not a command button"},
        Misuse{"MenuItemAsList", [](FakeWindow& w) { w.ListAdd("mnuDens", "row"); }, "mnuDens is a menu item, not a list box"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The counterpart of the misuses: calls without an expectation count too, since an unknown name or
// a wrong kind would fail the test.
TEST(FakeWindow, TakesEveryControlOfTheWindowAsItsKind) {
  FakeWindow win;
  win.SetText("txta", "4");
  EXPECT_EQ(win.Text("txta"), "4");
  win.SetValue("csv", -35);
  EXPECT_EQ(win.Value("csv"), -35);
  win.SetChecked("mnuArêtes", false);
  win.Click("mnuE1a7");
  win.Press("cmdGo", MouseButton::Right);
  win.ListAdd("lstDensité", "row");
  EXPECT_EQ(win.ListCount("lstDensité"), 1);
  for (const char* any : {"Form1", "pct1", "Label1", "lblN", "lbla", "lblb", "cmdEnd", "mnu00", "mnuAPropos"}) {
    win.SetEnabled(any, true);
    EXPECT_TRUE(win.Visible(any));
  }
}

}  // namespace
