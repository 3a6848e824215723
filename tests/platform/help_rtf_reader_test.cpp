// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/rtf_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include <QFile>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The text as the help window counts it: paragraph ends as "\n".
QString Text(const QTextDocument& doc) {
  QString t = doc.toRawText();
  t.replace(QChar::ParagraphSeparator, u'\n');
  return t;
}

QString Read(const char* rtf) {
  QTextDocument doc;
  EXPECT_TRUE(ReadRtf(QByteArray(rtf), doc));
  return Text(doc);
}

QTextCharFormat FormatAt(QTextDocument& doc, const QString& word) {
  const int at = Text(doc).indexOf(word);
  EXPECT_GE(at, 0) << word.toStdString();
  QTextCursor c(&doc);
  c.setPosition(at + 1);  // the format of the character before the cursor
  return c.charFormat();
}

TEST(RtfReaderTest, TextOfTheControls) {
  struct Case { const char* rtf; const char16_t* text; };
  const Case cases[] = {
      {"{\\rtf1 Un\\par Deux}", u"Un\nDeux"},
      {"{\\rtf1 a\\line b\\tab c}", u"a\u2028b\tc"},
      {"{\\rtf1 d\\'f4me g\\'e9od\\'e9sique \\'80 \\'9c}", u"dôme géodésique € œ"},
      {"{\\rtf1 x\\u8722-y \\u8804?z}", u"x−y ≤z"},
      {"{\\rtf1\\uc2 x\\u233\\'65\\'65y}", u"xéy"},
      {"{\\rtf1\\uc0 x\\u233 y}", u"xéy"},
      {"{\\rtf1 \\u-10179?\\u-8704?}", u"\U0001F600"},
      {"{\\rtf1 \\u-10179?x}", u"\uFFFDx"},
      {"{\\rtf1 a\\~b\\{c\\}d\\\\e\\-f}", u"a\u00A0b{c}d\\ef"},
      {"{\\rtf1 {\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\*\\inconnu cach\\'e9}"
       "{\\info{\\title Titre}}{\\pict 0a0b}texte}", u"texte"},
      {"{\\rtf1 ligne\r\ncoup\\'e9e}", u"lignecoupée"},
      {"{\\rtf1 a}}}} b{{", u"a b"},
      {"{\\rtf1 \\motinconnu42 reste \\bin3 {}xy}", u"reste y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rtf);
    EXPECT_EQ(Read(c.rtf), QString::fromUtf16(c.text));
  }
}

// The window breaks a line only where the text lets it, and looks for that place up to the
// next one: a stretch of thousands of characters without one gets an invisible break place
// (U+200B) after every 200. A blank before a letter, a tab and a paragraph end are places.
TEST(RtfReaderTest, AnOverlongWordGetsInvisibleBreakPlaces) {
  const QString x200(200, u'x'), zw(1, QChar(0x200B));
  struct Case { QByteArray rtf; QString text; };
  const Case cases[] = {
      {"{\\rtf1 " + QByteArray(200, 'x') + " fin}", x200 + " fin"},
      {"{\\rtf1 " + QByteArray(201, 'x') + "}", x200 + zw + "x"},
      {"{\\rtf1 " + QByteArray(150, 'x') + "{\\b " + QByteArray(100, 'x') + "}}", x200 + zw + QString(50, u'x')},
      {"{\\rtf1 " + QByteArray(599, 'x') + "\\tab " + QByteArray(199, 'x') + "\\par " + QByteArray(200, 'x') + "}",
       x200 + zw + x200 + zw + QString(199, u'x') + "\t" + QString(199, u'x') + "\n" + x200},
      // Non-breaking spaces, and blanks before «!», leave no place to break either.
      {"{\\rtf1 " + QByteArray(250, '\xA0') + "}", QString(200, QChar(0xA0)) + zw + QString(50, QChar(0xA0))},
      {"{\\rtf1 " + QByteArray(2, 'x') + QByteArray(" !").repeated(150) + "}",
       "xx" + QString(" !").repeated(99) + zw + QString(" !").repeated(51)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rtf.size());
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(c.rtf, doc));
    EXPECT_EQ(Text(doc).toStdString(), c.text.toStdString());
  }
}

// The same for any stretch that Unicode's line-breaking rules keep whole, as Qt's own
// boundary finder reads them: no more than 200 characters (and the blanks that end them)
// between two places where a line may break. Around a Thai letter the rules of that
// script decide, and a line separator must stand in for the zero width space.
TEST(RtfReaderTest, EveryLineMayBreakWithinTwoHundredCharacters) {
  const QByteArray cases[] = {
      QByteArray(3000, 'x'), QByteArray(3000, '\xA0'), QByteArray("\\u8199?").repeated(3000),
      "x" + QByteArray(" !").repeated(1500), QByteArray("1,").repeated(1500),
      "\\u3620?" + QByteArray(3000, '\xA0'), "\\u3620?" + QByteArray("\\u8199?").repeated(3000)};
  for (const QByteArray& stretch : cases) {
    SCOPED_TRACE(stretch.left(24).toStdString());
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf("{\\rtf1 d\\'e9but " + stretch + " fin}", doc));
    const QString text = doc.toRawText();
    std::vector<qsizetype> places;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) places.push_back(next);
    for (qsizetype i = 0; i < text.size(); ++i)
      if (text[i] == QChar::LineSeparator) places.push_back(i + 1);
    std::sort(places.begin(), places.end());
    qsizetype last = 0, longest = 0;
    for (const qsizetype next : places) {
      qsizetype end = next;
      while (end > last && (text[end - 1] == u' ' || text[end - 1] == QChar(0x200B))) --end;
      longest = std::max(longest, end - last);
      last = std::max(last, next);
    }
    EXPECT_LE(longest, 201);
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("début "))) << text.left(10).toStdString();
    EXPECT_TRUE(text.endsWith(" fin"));
  }
}

TEST(RtfReaderTest, NotRichTextIsRefused) {
  QTextDocument doc;
  doc.setPlainText("ancien");
  EXPECT_FALSE(ReadRtf("Principes en clair", doc));
  EXPECT_TRUE(doc.isEmpty());
  EXPECT_FALSE(ReadRtf("", doc));
}

TEST(RtfReaderTest, CharacterFormats) {
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf("{\\rtf1{\\colortbl;\\red200\\green10\\blue20;\\red0\\green70\\blue140;}"
                      "\\fs20 simple {\\b gras} {\\i penche} {\\ul souligne\\ulnone  plat} "
                      "{\\fs36\\cf2 titre} {\\b\\i\\cf1 rouge\\plain  nu} \\b1 un\\b0  zero}",
                      doc));
  EXPECT_FALSE(FormatAt(doc, "simple").font().bold());
  EXPECT_DOUBLE_EQ(FormatAt(doc, "simple").fontPointSize(), 10.0);
  EXPECT_TRUE(FormatAt(doc, "gras").font().bold());
  EXPECT_TRUE(FormatAt(doc, "penche").fontItalic());
  EXPECT_TRUE(FormatAt(doc, "souligne").fontUnderline());
  EXPECT_FALSE(FormatAt(doc, "plat").fontUnderline());
  EXPECT_DOUBLE_EQ(FormatAt(doc, "titre").fontPointSize(), 18.0);
  EXPECT_EQ(FormatAt(doc, "titre").foreground().color(), QColor(0, 70, 140));
  EXPECT_EQ(FormatAt(doc, "rouge").foreground().color(), QColor(200, 10, 20));
  EXPECT_TRUE(FormatAt(doc, "rouge").fontItalic());
  const QTextCharFormat nu = FormatAt(doc, "nu");
  EXPECT_FALSE(nu.font().bold());
  EXPECT_FALSE(nu.fontItalic());
  EXPECT_EQ(nu.foreground().style(), Qt::NoBrush);  // the automatic colour
  EXPECT_DOUBLE_EQ(nu.fontPointSize(), 12.0);
  EXPECT_TRUE(FormatAt(doc, "un").font().bold());
  EXPECT_FALSE(FormatAt(doc, "zero").font().bold());
  // A group ends what it started.
  EXPECT_FALSE(FormatAt(doc, "plat").font().bold());
}

TEST(RtfReaderTest, TheHelpDocumentReadsWithItsAccents) {
  QFile file(ORBELO_SOURCE_DIR "/resources/help/orbelo_aide.rtf");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf(file.readAll(), doc));
  const QString text = Text(doc);
  EXPECT_TRUE(text.startsWith("Principes de construction des dômes géodésiques\n"));
  EXPECT_TRUE(text.contains("T = a² + ab + b²"));
  EXPECT_TRUE(text.contains("F0 = 4N/(6 − N)"));
  EXPECT_TRUE(text.contains("1 ≤ a ≤ 33"));
  EXPECT_FALSE(text.contains(u'\uFFFD'));
  EXPECT_FALSE(text.contains(u'\\'));  // no control word shows through
  EXPECT_FALSE(text.contains(u'{'));
  // The three words stand in order, each once where its section begins.
  const int u = text.indexOf("Utilisation"), a = text.indexOf("A propos");
  EXPECT_EQ(text.indexOf("Principes"), 0);
  EXPECT_GT(u, 0);
  EXPECT_GT(a, u);
  EXPECT_TRUE(text.mid(u).startsWith("Utilisation du logiciel Orbelo\n"));
  EXPECT_TRUE(text.mid(a).startsWith("A propos du logiciel Orbelo\n"));
}

// Random and mangled input: the reader always returns, whatever it is given. A hang would
// show as the test never ending.
TEST(RtfReaderTest, MalformedInputNeitherCrashesNorHangs) {
  QFile file(ORBELO_SOURCE_DIR "/resources/help/orbelo_aide.rtf");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray help = file.readAll();
  static const char* const kPieces[] = {"{", "}", "\\", "\\par ", "\\'", "\\'e", "\\'zz", "\\u", "\\u-",
                                        "\\u99999999999 ", "\\uc", "\\uc-5", "\\bin", "\\bin999999 ",
                                        "\\*", "{\\*", "\\fonttbl", "\\colortbl;", ";", "\\red300",
                                        "\\cf", "\\cf-7", "\\cf99", "\\fs", "\\fs-3", "\\fs99999",
                                        "\\b", "\\b0", "\\i", "\\ul", "\\plain", "\\line", "\\tab", "\\~",
                                        "\\\r\n", "a", "é", "\x00", "\xff", "\x80", " ", "-12", "\\u-10179"};
  std::mt19937 gen(20240611);
  for (int round = 0; round < 3000; ++round) {
    QByteArray data = "{\\rtf1 ";
    if (round % 3 == 0) {
      // The help document with a few bytes changed, cut or doubled.
      data = help;
      for (int k = 0; k < 8; ++k) {
        const int at = static_cast<int>(gen() % data.size());
        switch (gen() % 3) {
          case 0: data[at] = static_cast<char>(gen() & 0xFF); break;
          case 1: data.remove(at, static_cast<int>(gen() % 40)); break;
          default: data.insert(at, kPieces[gen() % std::size(kPieces)]); break;
        }
        if (data.isEmpty()) data = "{";
      }
    } else {
      const int pieces = static_cast<int>(gen() % 300);
      for (int k = 0; k < pieces; ++k) {
        if (gen() % 4 == 0) data.append(static_cast<char>(gen() & 0xFF));
        else data.append(kPieces[gen() % std::size(kPieces)]);
      }
      if (round % 7 == 0) data.append(QByteArray(static_cast<int>(gen() % 3000), '{'));
    }
    QTextDocument doc;
    ReadRtf(data, doc);
    // Surrogates come only in pairs: the text is always valid Unicode.
    const QString text = doc.toRawText();
    for (int i = 0; i < text.size(); ++i) {
      if (text[i].isHighSurrogate()) {
        ASSERT_TRUE(i + 1 < text.size() && text[i + 1].isLowSurrogate()) << round;
        ++i;
      } else {
        ASSERT_FALSE(text[i].isLowSurrogate()) << round;
      }
    }
  }
}

}  // namespace
