// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/frm_help.h"

#include <algorithm>

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "core/files.h"
#include "platform/program_icon.h"
#include "platform/rtf_reader.h"

namespace {

// The window design is in twips, 15 to a pixel.
constexpr int kTwips = 15;

}  // namespace

FrmHelp::FrmHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frmHelp");
  setWindowTitle("Aide");
  setWindowIcon(ProgramIcon());
  // Integer division drops the remainder: 12216 / 15 gives 814 pixels wide and 8508 / 15 gives 567
  // high.
  resize(12216 / kTwips, 8508 / kTwips);

  rtbAide_ = new QTextEdit(this);
  rtbAide_->setObjectName("rtbAide");
  rtbAide_->setReadOnly(true);
  rtbAide_->setUndoRedoEnabled(false);
  rtbAide_->document()->setDefaultFont(QFont("DejaVu Sans", 10));
  rtbAide_->document()->setDocumentMargin(10);
  rtbAide_->setTabStopDistance(24);  // the indent of the listed items

  pctFormules_ = new QLabel(this);
  pctFormules_->setObjectName("pctFormules");
  pctFormules_->setAlignment(Qt::AlignCenter);
  // With an ignored size hint, a large picture cannot stretch the grid cell it shares with the
  // text, nor the window.
  pctFormules_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  pctFormules_->setAutoFillBackground(true);
  QPalette white = pctFormules_->palette();
  white.setColor(QPalette::Window, Qt::white);
  pctFormules_->setPalette(white);
  // Text and picture lie in the same grid cell, and showing one does not hide the other: a caller
  // switches both, through ShowRichText and ShowPicture.
  pctFormules_->hide();

  cmdFermer_ = new QPushButton("Fermer", this);
  cmdFermer_->setObjectName("cmdFermer");
  // The window stays loaded with its content; the next command shows it again.
  connect(cmdFermer_, &QPushButton::clicked, this, [this] { Hide(); });
  // Escape closes the window as "Fermer" does.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, cmdFermer_, &QPushButton::click);

  // The text and the picture share one place; the button sits centred below them.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(480 / kTwips, 120 / kTwips, 480 / kTwips, 60 / kTwips);
  grid->addWidget(rtbAide_, 0, 0);
  grid->addWidget(pctFormules_, 0, 0);
  grid->addWidget(cmdFermer_, 1, 0, Qt::AlignHCenter);
}

void FrmHelp::SetCaption(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

// show() alone leaves an already open window behind the others, hence the raise and the
// activation.
void FrmHelp::ShowModeless() {
  show();
  raise();
  activateWindow();
}

void FrmHelp::SetNormalState() {
  // Only the three size states are cleared; other flags, such as the active one, are kept. A
  // hidden window stays hidden, because showNormal() would make it appear.
  setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
  if (isVisible()) showNormal();
}

void FrmHelp::Hide() { hide(); }

// Returns false before the document is touched when the file cannot be read, so the former text
// stays.
bool FrmHelp::LoadRichText(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  return LoadRichTextData(bytes);
}

bool FrmHelp::LoadRichTextData(const std::string& bytes) {
  QTextDocument* doc = rtbAide_->document();
  return ReadRtf(QByteArray::fromStdString(bytes), *doc);
}

std::string FrmHelp::PlainText() const {
  // The raw text keeps one character per document position: paragraph and line ends are
  // turned into "\n", non-breaking spaces stay what they are.
  QString text = rtbAide_->document()->toRawText();
  // One character replaces one character, so positions in this text still match those of the
  // document.
  for (QChar& c : text)
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
  return text.toStdString();
}

// Qt counts UTF-16 units, so a character stored as a surrogate pair takes two positions: in "a😀b",
// 2 characters lead to position 3. A count past the end stops at the end of the text.
int FrmHelp::DocumentPosition(int characters) const {
  const QString text = rtbAide_->document()->toRawText();
  int index = 0;
  for (int n = 0; n < characters && index < text.size(); ++n)
    index += (text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) ? 2 : 1;
  return index;
}

void FrmHelp::DeleteRange(int start, int length) {
  if (start < 0 || length <= 0) return;
  QTextDocument* doc = rtbAide_->document();
  const int last = doc->characterCount() - 1;  // the final paragraph end cannot go
  // Both ends are converted on their own, since start and length count code points, then held to
  // the last position. With "abcdef", last is 6, so a start of 4 and a length of 10 remove "ef".
  const int from = std::min(DocumentPosition(start), last);
  const int to = std::min(DocumentPosition(start + length), last);
  if (to <= from) return;
  QTextCursor cursor(doc);
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

void FrmHelp::SetCaretToStart() {
  QTextCursor cursor(rtbAide_->document());
  cursor.movePosition(QTextCursor::Start);
  rtbAide_->setTextCursor(cursor);
  rtbAide_->ensureCursorVisible();
}

void FrmHelp::ShowRichText(bool visible) { rtbAide_->setVisible(visible); }

void FrmHelp::SetPlainMessage(const std::string& text) {
  rtbAide_->document()->clear();
  rtbAide_->setPlainText(QString::fromStdString(text));
}

bool FrmHelp::LoadPicture(const std::string& path) {
  QPixmap picture;
  // The picture is read as BMP whatever the file's ending. It goes into a local pixmap first, so a
  // failed load keeps the picture already in the label.
  if (!picture.load(QString::fromStdString(path), "BMP")) return false;
  pctFormules_->setPixmap(picture);
  return true;
}

void FrmHelp::ShowPicture(bool visible) { pctFormules_->setVisible(visible); }
