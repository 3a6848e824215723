// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the formula sheet "Orbelo_formulaire.bmp" from its text source, one line of the
// source to one line of the sheet:
//   % comment            (not drawn)
//   # title              (large, centred)
//   ## heading           (bold, coloured, with a rule under it)
//   | cell | cell | ...  (a row of a ruled table; the first row of a table is its head)
//   text<TAB>text ...    (cells in equal columns)
//   (empty line)         (a small gap)
// The sheet has the size of the picture box that shows it; the type is made smaller until
// everything fits.
//   orbelo_draw_formula_sheet <source.txt> <picture.bmp>

#include <cstdio>

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>

namespace {

constexpr int kWidth = 740, kHeight = 500, kMargin = 16;
const QColor kHeadingColour(0, 70, 140);
const QColor kTableHeadColour(225, 235, 248);

enum class Kind { Title, Heading, TableRow, Text, Gap };

struct Line {
  Kind kind;
  QStringList cells;
  bool tableHead = false;
};

QList<Line> ReadSource(const QString& text) {
  QList<Line> lines;
  bool inTable = false;
  for (QString raw : text.split('\n')) {
    raw.remove('\r');
    if (raw.startsWith('%')) continue;
    if (raw.startsWith("## ")) lines.push_back({Kind::Heading, {raw.mid(3)}});
    else if (raw.startsWith("# ")) lines.push_back({Kind::Title, {raw.mid(2)}});
    else if (raw.startsWith('|')) {
      QStringList cells = raw.split('|');
      cells.removeFirst();
      if (!cells.isEmpty() && cells.last().trimmed().isEmpty()) cells.removeLast();
      for (QString& c : cells) c = c.trimmed();
      lines.push_back({Kind::TableRow, cells, !inTable});
    } else if (raw.trimmed().isEmpty()) lines.push_back({Kind::Gap, {}});
    else lines.push_back({Kind::Text, raw.split('\t')});
    inTable = !lines.isEmpty() && lines.last().kind == Kind::TableRow;
  }
  while (!lines.isEmpty() && lines.last().kind == Kind::Gap) lines.removeLast();
  return lines;
}

QFont FontFor(Kind kind, double size, bool bold = false) {
  QFont f("DejaVu Sans");
  f.setPixelSize(static_cast<int>(kind == Kind::Title ? size * 1.45 : size));
  f.setBold(bold || kind == Kind::Title || kind == Kind::Heading);
  return f;
}

int HeightOf(const Line& line, double size) {
  const int text = QFontMetrics(FontFor(line.kind, size)).height();
  switch (line.kind) {
    case Kind::Title: return text + static_cast<int>(size * 0.5);
    case Kind::Heading: return text + static_cast<int>(size * 0.55);
    case Kind::TableRow: return text + 6;
    case Kind::Text: return text + 3;
    case Kind::Gap: return static_cast<int>(size * 0.45);
  }
  return text;
}

int TotalHeight(const QList<Line>& lines, double size) {
  int h = 0;
  for (const Line& l : lines) h += HeightOf(l, size);
  return h;
}

// The widest cell of each kind of line must fit its column as well.
bool FitsAcross(const QList<Line>& lines, double size) {
  const int inner = kWidth - 2 * kMargin;
  for (const Line& l : lines) {
    if (l.cells.isEmpty()) continue;
    const int column = inner / static_cast<int>(l.cells.size());
    for (const QString& c : l.cells) {
      const bool bold = l.kind == Kind::TableRow && l.tableHead;
      if (QFontMetrics(FontFor(l.kind, size, bold)).horizontalAdvance(c) + 8 > (l.cells.size() == 1 ? inner : column))
        return false;
    }
  }
  return true;
}

void Draw(QPainter& p, const QList<Line>& lines, double size) {
  const int inner = kWidth - 2 * kMargin;
  int y = kMargin;
  for (const Line& l : lines) {
    const int h = HeightOf(l, size);
    const bool bold = l.kind == Kind::TableRow && l.tableHead;
    p.setFont(FontFor(l.kind, size, bold));
    p.setPen(Qt::black);
    switch (l.kind) {
      case Kind::Title:
        p.drawText(QRect(kMargin, y, inner, h), Qt::AlignHCenter | Qt::AlignTop, l.cells.value(0));
        break;
      case Kind::Heading: {
        p.setPen(kHeadingColour);
        const int text = QFontMetrics(p.font()).height();
        p.drawText(QRect(kMargin, y, inner, text), Qt::AlignLeft | Qt::AlignVCenter, l.cells.value(0));
        p.drawLine(kMargin, y + text + 1, kMargin + inner, y + text + 1);
        break;
      }
      case Kind::TableRow: {
        const int column = inner / static_cast<int>(l.cells.size());
        for (int i = 0; i < l.cells.size(); ++i) {
          const QRect cell(kMargin + i * column, y, column, h);
          if (l.tableHead) p.fillRect(cell, kTableHeadColour);
          p.setPen(QColor(120, 120, 120));
          p.drawRect(cell);
          p.setPen(Qt::black);
          p.drawText(cell, Qt::AlignCenter, l.cells[i]);
        }
        break;
      }
      case Kind::Text: {
        const int column = inner / static_cast<int>(l.cells.size());
        for (int i = 0; i < l.cells.size(); ++i)
          p.drawText(QRect(kMargin + i * column + 4, y, column - 4, h), Qt::AlignLeft | Qt::AlignVCenter, l.cells[i]);
        break;
      }
      case Kind::Gap: break;
    }
    y += h;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: orbelo_draw_formula_sheet <source.txt> <picture.bmp>\n");
    return 2;
  }
  QFile source(QString::fromLocal8Bit(argv[1]));
  if (!source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "orbelo_draw_formula_sheet: cannot read %s\n", argv[1]);
    return 1;
  }
  const QList<Line> lines = ReadSource(QString::fromUtf8(source.readAll()));

  double size = 17;
  while (size > 8 && (TotalHeight(lines, size) > kHeight - 2 * kMargin || !FitsAcross(lines, size))) size -= 0.5;

  QImage sheet(kWidth, kHeight, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  {
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Draw(p, lines, size);
  }

  // Complete under a temporary name before it replaces the old sheet.
  QSaveFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly) || !sheet.save(&out, "BMP") || !out.commit()) {
    std::fprintf(stderr, "orbelo_draw_formula_sheet: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
