// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of the help text's Rich Text Format, then the layout of what it read at the
// width of the help window. Whatever the bytes, it ends soon, gives valid Unicode without
// control characters and lines that can break every so often, and refuses a text that is
// no rich text without leaving any content.

#include <algorithm>
#include <vector>

#include <QByteArray>
#include <QFont>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include "fuzz_check.h"
#include "platform/rtf_reader.h"
#include "qt_fuzz_app.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartOffscreenApplication();
  // The fonts are found once, before the first input.
  QTextDocument warm("Principes");
  warm.setDefaultFont(QFont("DejaVu Sans", 10));
  warm.setTextWidth(740);
  warm.size();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QTextDocument doc;
  doc.setDefaultFont(QFont("DejaVu Sans", 10));
  const bool read = ReadRtf(bytes, doc);
  if (!read) FUZZ_CHECK(doc.isEmpty());

  const QString text = doc.toRawText();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    FUZZ_CHECK(c.unicode() >= 0x20 || c == u'\t');
    if (c.isHighSurrogate()) {
      FUZZ_CHECK(i + 1 < text.size() && text[i + 1].isLowSurrogate());
      ++i;
    } else {
      FUZZ_CHECK(!c.isLowSurrogate());
    }
  }

  // No line needs more than some 200 characters before a place where it may break: the
  // layout's cost of a line grows with the distance to the next such place.
  // A line separator always ends a line, whatever the rules of the script around it.
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const QString line = block.text();
    std::vector<qsizetype> places;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, line);
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) places.push_back(next);
    for (qsizetype i = 0; i < line.size(); ++i)
      if (line[i] == QChar::LineSeparator) places.push_back(i + 1);
    std::sort(places.begin(), places.end());
    qsizetype last = 0;
    for (const qsizetype next : places) {
      qsizetype end = next;
      while (end > last && (line[end - 1] == u' ' || line[end - 1] == u'\t' || line[end - 1] == u'\u200B')) --end;
      FUZZ_CHECK(end - last <= 201);
      last = std::max(last, next);
    }
  }

  // The text box of the help window is about 760 pixels wide.
  doc.setTextWidth(740);
  FUZZ_CHECK(doc.size().width() > 0);
  return 0;
}
