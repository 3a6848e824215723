// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help window frmHelp: the rich-text box rtbAide, the picture box pctFormules and
// the button cmdFermer. Modeless, created once and reused.

#include <QWidget>

#include "core/help_window.h"

class QLabel;
class QPushButton;
class QTextEdit;

class FrmHelp : public QWidget, public HelpWindow {
  Q_OBJECT

 public:
  explicit FrmHelp(QWidget* parent = nullptr);

  void SetCaption(const std::string& text) override;
  void ShowModeless() override;
  void SetNormalState() override;
  void Hide() override;
  bool LoadRichText(const std::string& path) override;
  bool LoadRichTextData(const std::string& bytes) override;
  std::string PlainText() const override;
  void DeleteRange(int start, int length) override;
  void SetCaretToStart() override;
  void ShowRichText(bool visible) override;
  void SetPlainMessage(const std::string& text) override;
  bool LoadPicture(const std::string& path) override;
  void ShowPicture(bool visible) override;

 private:
  // The place in the document of a plain-text position counted in code points.
  int DocumentPosition(int characters) const;

  QTextEdit* rtbAide_;
  QLabel* pctFormules_;
  QPushButton* cmdFermer_;
};
