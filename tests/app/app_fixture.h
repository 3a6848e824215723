// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A started program on the fake window and canvas: the record, the window rules wired,
// and the start-up run.

#include <gtest/gtest.h>

#include "core/dome_state.h"
#include "app/form1_rules.h"
#include "app/startup.h"
#include "support/fake_canvas.h"
#include "support/fake_window.h"

class StartedProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartUp(st, win, canvas));
    win.Messages.clear();
    win.Captions.clear();
    canvas.Reset();
  }

  // Puts a text into a box without running its change rule, as if the rule had not seen it.
  void PlaceText(const std::string& box, const std::string& text) {
    win.SetEvents(nullptr);
    win.SetText(box, text);
    win.SetEvents(&rules);
  }

  DomeState st;
  FakeWindow win;
  FakeCanvas canvas;
  Form1Rules rules{st, win, canvas};
};
