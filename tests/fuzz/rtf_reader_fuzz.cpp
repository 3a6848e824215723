// The reader of the help text's Rich Text Format, then the layout of what it read at the
// width of the help window. Whatever the bytes, it ends soon, gives valid Unicode without
// control characters, and refuses a text that is no rich text without leaving any content.

#include <QByteArray>
#include <QFont>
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

  // The text box of the help window is about 760 pixels wide.
  doc.setTextWidth(740);
  FUZZ_CHECK(doc.size().width() > 0);
  return 0;
}
