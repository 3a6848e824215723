// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A help window for logic tests: the "rich text" it loads is taken as plain UTF-8 text,
// positions are counted in code points as the real window counts them, every state kept.

#include <fstream>
#include <sstream>
#include <string>

#include "core/help_window.h"

class FakeHelpWindow : public HelpWindow {
 public:
  std::string Caption;
  std::string Content;  // the plain text shown
  bool Shown = false, Normal = false, TextVisible = true, PictureVisible = false;
  std::string Picture;
  std::string Message;
  int LoadCount = 0;
  bool LoadedFromMemory = false;
  bool CaretAtStart = false;

  void SetCaption(const std::string& text) override { Caption = text; }
  void ShowModeless() override { Shown = true; }
  void SetNormalState() override { Normal = true; }
  void Hide() override { Shown = false; Normal = false; }
  bool LoadRichText(const std::string& path) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    LoadedFromMemory = false;
    return Load(s.str());
  }
  bool LoadRichTextData(const std::string& bytes) override {
    LoadedFromMemory = true;
    return Load(bytes);
  }
  std::string PlainText() const override { return Content; }
  void DeleteRange(int start, int length) override {
    const std::size_t from = ByteOf(start), to = ByteOf(start + length);
    if (start < 0 || length < 0 || from > Content.size()) return;
    Content.erase(from, to - from);
  }
  void SetCaretToStart() override { CaretAtStart = true; }
  void ShowRichText(bool visible) override { TextVisible = visible; }
  void SetPlainMessage(const std::string& text) override { Message = text; Content = text; }
  bool LoadPicture(const std::string& path) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    Picture = path;
    return true;
  }
  void ShowPicture(bool visible) override { PictureVisible = visible; }

 private:
  bool Load(const std::string& text) {
    Content = text;
    Message.clear();
    CaretAtStart = false;
    ++LoadCount;
    return true;
  }
  // The byte where code point `chars` starts (the end of the text past the last one).
  std::size_t ByteOf(int chars) const {
    std::size_t i = 0;
    for (int n = 0; i < Content.size(); ++i) {
      if ((static_cast<unsigned char>(Content[i]) & 0xC0) == 0x80) continue;
      if (n++ == chars) return i;
    }
    return Content.size();
  }
};
