#pragma once
// A help window for logic tests: plain text only, every call recorded.

#include <fstream>
#include <sstream>
#include <string>

#include "help/help_window.h"

class FakeHelpWindow : public HelpWindow {
 public:
  std::string Caption;
  std::string Content;  // the plain text shown
  bool Shown = false, Normal = false, TextVisible = true, PictureVisible = false;
  std::string Picture;
  std::string Message;

  void SetCaption(const std::string& text) override { Caption = text; }
  void ShowModeless() override { Shown = true; }
  void SetNormalState() override { Normal = true; }
  void Hide() override { Shown = false; }
  bool LoadRichText(const std::string& path) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    Content = s.str();
    return true;
  }
  std::string PlainText() const override { return Content; }
  void DeleteRange(int start, int length) override {
    if (start < 0 || start > static_cast<int>(Content.size())) return;
    Content.erase(start, length);
  }
  void SetCaretToStart() override {}
  void ShowRichText(bool visible) override { TextVisible = visible; }
  void SetPlainMessage(const std::string& text) override { Message = text; Content = text; }
  bool LoadPicture(const std::string& path) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    Picture = path;
    return true;
  }
  void ShowPicture(bool visible) override { PictureVisible = visible; }
};
