// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help window frmHelp as the help commands see it: a rich-text box rtbAide, a
// picture box pctFormules and the window itself. Positions in the text are counted in
// characters (Unicode code points) of its plain text, from 0; the plain text ends each
// paragraph with "\n" and keeps non-breaking spaces.

#include <string>

class HelpWindow {
 public:
  virtual ~HelpWindow() = default;

  virtual void SetCaption(const std::string& text) = 0;
  virtual void ShowModeless() = 0;
  virtual void SetNormalState() = 0;  // neither minimised nor maximised
  virtual void Hide() = 0;

  // rtbAide
  virtual bool LoadRichText(const std::string& path) = 0;  // false when unreadable
  virtual bool LoadRichTextData(const std::string& bytes) = 0;  // the same from memory
  virtual std::string PlainText() const = 0;               // UTF-8
  virtual void DeleteRange(int start, int length) = 0;     // in characters of the plain text
  virtual void SetCaretToStart() = 0;
  virtual void ShowRichText(bool visible) = 0;
  virtual void SetPlainMessage(const std::string& text) = 0;  // a message in place of the content

  // pctFormules
  virtual bool LoadPicture(const std::string& path) = 0;  // false when missing or unreadable
  virtual void ShowPicture(bool visible) = 0;
};
