// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The event rules of the main window Form1: each control's event runs its procedure over
// the one record.

#include <string>

#include "core/dome_state.h"
#include "core/window.h"
#include "core/canvas.h"

class Form1Rules : public WindowEvents {
 public:
  // Registers itself with the window for as long as it lives.
  Form1Rules(DomeState& st, Window& win, Canvas& canvas);
  ~Form1Rules() override;
  Form1Rules(const Form1Rules&) = delete;
  Form1Rules& operator=(const Form1Rules&) = delete;

  void TextChanged(const std::string& box) override;
  void ScrollChanged(const std::string& bar) override;
  void MenuClicked(const std::string& item) override;
  void ButtonClicked(const std::string& button) override;
  void ButtonPressed(const std::string& button, MouseButton which) override;
  void ListPicked(const std::string& list) override;
  void CanvasResized() override;

 private:
  DomeState& st_;
  Window& win_;
  Canvas& canvas_;
};
