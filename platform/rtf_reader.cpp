// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/rtf_reader.h"

#include <algorithm>

#include <QColor>
#include <QFont>
#include <QSet>
#include <QString>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the rest of the page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

char16_t FromCp1252(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char16_t(byte);
}

constexpr int kMaxDepth = 1000;        // deeper groups share the state of this depth
constexpr int kMaxWordLength = 32;     // longer control words are read but not known
constexpr int kDefaultHalfPoints = 24; // 12 points
// A line of the window breaks only where the text allows it, and the layout looks for that
// place from the start of the line to the next one: a stretch of thousands of letters, or
// of non-breaking spaces, makes every line cost the whole stretch. Such a stretch gets an
// invisible break place (a zero width space) every so many characters; no word of a help
// text comes near that length.
constexpr int kLongestUnbrokenWord = 200;

enum class Destination { Text, ColourTable, Skipped };

struct GroupState {
  bool bold = false, italic = false, underline = false;
  int halfPoints = kDefaultHalfPoints;
  int colour = 0;  // index in the colour table; 0 is the automatic colour
  int fallbackLength = 1;  // \uc: characters after \uN that stand for it
  Destination destination = Destination::Text;

  bool SameLook(const GroupState& o) const {
    return bold == o.bold && italic == o.italic && underline == o.underline &&
           halfPoints == o.halfPoints && colour == o.colour;
  }
};

// Destinations whose content is no text of the document.
const QSet<QByteArray>& SkippedDestinations() {
  static const QSet<QByteArray> names = {
      "fonttbl", "filetbl", "stylesheet", "listtable", "listoverridetable", "revtbl", "rsidtbl",
      "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer", "footerl",
      "footerr", "footerf", "footnote", "fldinst", "themedata", "colorschememapping",
      "latentstyles", "datastore", "xmlnstbl", "generator", "nonshppict", "bkmkstart", "bkmkend"};
  return names;
}

class RtfReader {
 public:
  RtfReader(const QByteArray& data, QTextDocument& doc) : data_(data), cursor_(&doc) {}

  void Run() {
    // One edit for the whole text: the window lays the document out once, not once per run.
    cursor_.beginEditBlock();
    stack_.push_back(GroupState());
    const int n = static_cast<int>(data_.size());
    while (pos_ < n) {
      const auto c = static_cast<unsigned char>(data_[pos_++]);
      if (c == '{') OpenGroup();
      else if (c == '}') CloseGroup();
      else if (c == '\\') ControlSequence();
      else if (c == '\r' || c == '\n' || c == 0) continue;  // line ends of the source mean nothing
      else TextByte(c);
    }
    Flush();
    BreakOverlongStretches();
    cursor_.endEditBlock();
  }

 private:
  GroupState& State() { return stack_.back(); }

  void OpenGroup() {
    skipLeft_ = 0;
    if (static_cast<int>(stack_.size()) >= kMaxDepth) { ++overflow_; return; }
    stack_.push_back(State());
  }

  void CloseGroup() {
    skipLeft_ = 0;
    if (overflow_ > 0) { --overflow_; return; }
    if (stack_.size() > 1) stack_.pop_back();  // a stray closing brace is passed over
  }

  void ControlSequence() {
    const int n = static_cast<int>(data_.size());
    if (pos_ >= n) return;
    const auto c = static_cast<unsigned char>(data_[pos_]);
    if (IsLetter(c)) { ControlWord(); return; }
    ++pos_;
    switch (c) {
      case '\'': {
        int value = 0, digits = 0;
        while (digits < 2 && pos_ < n && HexValue(data_[pos_]) >= 0) value = value * 16 + HexValue(data_[pos_++]), ++digits;
        if (digits == 2) TextChar(FromCp1252(static_cast<unsigned char>(value)));
        break;
      }
      case '*': State().destination = Destination::Skipped; break;
      case '\\': case '{': case '}': TextByte(c); break;
      case '~': TextChar(u'\u00A0'); break;
      case '_': TextChar(u'\u2011'); break;
      case '\r': case '\n': Paragraph(); break;
      default: break;  // \- optional hyphen, \| and the like: nothing to show
    }
  }

  void ControlWord() {
    const int n = static_cast<int>(data_.size());
    QByteArray word;
    while (pos_ < n && IsLetter(static_cast<unsigned char>(data_[pos_]))) {
      if (word.size() < kMaxWordLength) word.append(data_[pos_]);
      ++pos_;
    }
    bool hasParameter = false, negative = false;
    long long parameter = 0;
    if (pos_ < n && data_[pos_] == '-') { negative = true; ++pos_; }
    while (pos_ < n && data_[pos_] >= '0' && data_[pos_] <= '9') {
      if (parameter < 1000000000LL) parameter = parameter * 10 + (data_[pos_] - '0');
      hasParameter = true;
      ++pos_;
    }
    if (pos_ < n && data_[pos_] == ' ') ++pos_;  // the delimiting blank belongs to the word
    const int value = static_cast<int>(std::min(parameter, 2147483647LL) * (negative ? -1 : 1));

    if (word == "bin") {  // binary data: its bytes are no RTF
      pos_ += static_cast<int>(std::min<long long>(std::max(0, value), n - pos_));
      return;
    }
    if (skipLeft_ > 0 && word != "u") { --skipLeft_; return; }  // part of a \u fallback
    Apply(word, hasParameter, value);
  }

  void Apply(const QByteArray& word, bool hasParameter, int value) {
    GroupState& s = State();
    const bool on = !hasParameter || value != 0;
    if (SkippedDestinations().contains(word)) { s.destination = Destination::Skipped; return; }
    if (word == "colortbl") { if (s.destination != Destination::Skipped) s.destination = Destination::ColourTable; return; }
    if (s.destination == Destination::ColourTable) {
      const int channel = std::clamp(value, 0, 255);
      if (word == "red") red_ = channel, colourSet_ = true;
      else if (word == "green") green_ = channel, colourSet_ = true;
      else if (word == "blue") blue_ = channel, colourSet_ = true;
      return;
    }
    if (word == "par" || word == "sect" || word == "page") Paragraph();
    else if (word == "line") TextChar(QChar::LineSeparator);
    else if (word == "tab") TextChar(u'\t');
    else if (word == "b") s.bold = on;
    else if (word == "i") s.italic = on;
    else if (word == "ul") s.underline = on;
    else if (word == "ulnone") s.underline = false;
    else if (word == "fs") s.halfPoints = hasParameter && value > 0 ? std::clamp(value, 2, 400) : kDefaultHalfPoints;
    else if (word == "cf") s.colour = std::max(0, value);
    else if (word == "plain") s.bold = s.italic = s.underline = false, s.halfPoints = kDefaultHalfPoints, s.colour = 0;
    else if (word == "uc") s.fallbackLength = std::clamp(value, 0, 16);
    else if (word == "u") Unicode(value);
    else if (word == "emdash") TextChar(u'\u2014');
    else if (word == "endash") TextChar(u'\u2013');
    else if (word == "bullet") TextChar(u'\u2022');
    else if (word == "lquote") TextChar(u'\u2018');
    else if (word == "rquote") TextChar(u'\u2019');
    else if (word == "ldblquote") TextChar(u'\u201C');
    else if (word == "rdblquote") TextChar(u'\u201D');
  }

  // \uN: a signed 16-bit code, then the fallback characters that stand for it elsewhere.
  void Unicode(int value) {
    const char16_t code = static_cast<char16_t>(value < 0 ? value + 65536 : value);
    skipLeft_ = 0;  // a new \u ends the fallback of the one before
    TextChar(code);
    skipLeft_ = State().fallbackLength;
  }

  void TextByte(unsigned char c) {
    if (State().destination == Destination::ColourTable && c == ';') {
      colours_.push_back(colourSet_ ? QColor(red_, green_, blue_) : QColor());
      red_ = green_ = blue_ = 0;
      colourSet_ = false;
      return;
    }
    TextChar(FromCp1252(c));
  }

  void TextChar(char16_t ch) {
    if (skipLeft_ > 0) { --skipLeft_; return; }
    if (State().destination != Destination::Text) return;
    if (ch < 0x20 && ch != u'\t') return;
    if (!pending_.isEmpty() && !pendingLook_.SameLook(State())) Flush();
    if (pending_.isEmpty()) pendingLook_ = State();
    // A surrogate stands only in a pair; alone it becomes the replacement character.
    if (QChar::isLowSurrogate(ch)) {
      if (highSurrogate_) { pending_.append(QChar(highSurrogate_)); pending_.append(QChar(ch)); highSurrogate_ = 0; }
      else pending_.append(QChar(0xFFFD));
      return;
    }
    DropLoneSurrogate();
    if (QChar::isHighSurrogate(ch)) { highSurrogate_ = ch; return; }
    pending_.append(QChar(ch));
  }

  // The places, every kLongestUnbrokenWord characters, of the stretches of a paragraph
  // that the line-breaking rules of Unicode leave longer than that without a break place
  // (the blanks or the zero width space that end a stretch aside). A line separator
  // always ends a line. Never between the halves of a pair.
  static QVector<int> PlacesWithoutBreak(const QString& text) {
    QVector<int> places;
    if (text.size() <= kLongestUnbrokenWord) return places;
    QVector<int> breaks;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary())
      breaks.push_back(static_cast<int>(next));
    for (int i = 0; i < text.size(); ++i)
      if (text[i] == QChar::LineSeparator) breaks.push_back(i + 1);
    std::sort(breaks.begin(), breaks.end());
    int last = 0;
    for (const int next : breaks) {
      int end = next;
      while (end > last && (text[end - 1] == u' ' || text[end - 1] == u'\t' || text[end - 1] == u'\u200B')) --end;
      for (int at = last + kLongestUnbrokenWord; at < end; at += kLongestUnbrokenWord) {
        if (text[at].isLowSurrogate()) ++at;
        if (at < end) places.push_back(at);
      }
      last = std::max(last, next);
    }
    return places;
  }

  // A zero width space is put at each such place; where the rules glue it to what follows
  // (a figure space, for one), a line separator, which always breaks, is put instead.
  // Inserted from the end of the paragraph, the places found stay where they were.
  void BreakOverlongStretches() {
    QTextDocument& doc = *cursor_.document();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
      for (const QChar mark : {QChar(0x200B), QChar(QChar::LineSeparator)}) {
        const QVector<int> places = PlacesWithoutBreak(block.text());
        if (places.isEmpty()) break;
        for (auto place = places.crbegin(); place != places.crend(); ++place) {
          QTextCursor at(&doc);
          at.setPosition(block.position() + *place);
          at.insertText(QString(mark));
        }
      }
    }
  }

  void DropLoneSurrogate() {
    if (highSurrogate_) { pending_.append(QChar(0xFFFD)); highSurrogate_ = 0; }
  }

  QTextCharFormat FormatOf(const GroupState& s) const {
    QTextCharFormat f;
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontPointSize(s.halfPoints / 2.0);
    if (s.colour > 0 && s.colour < colours_.size() && colours_[s.colour].isValid())
      f.setForeground(colours_[s.colour]);
    return f;
  }

  void Flush() {
    DropLoneSurrogate();
    if (pending_.isEmpty()) return;
    cursor_.insertText(pending_, FormatOf(pendingLook_));
    pending_.clear();
  }

  void Paragraph() {
    if (State().destination != Destination::Text) return;
    Flush();
    cursor_.insertBlock(QTextBlockFormat(), FormatOf(State()));
  }

  static bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  const QByteArray& data_;
  QTextCursor cursor_;
  int pos_ = 0;
  QVector<GroupState> stack_;
  int overflow_ = 0;
  int skipLeft_ = 0;
  QVector<QColor> colours_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colourSet_ = false;
  QString pending_;
  GroupState pendingLook_;
  char16_t highSurrogate_ = 0;
};

}  // namespace

bool ReadRtf(const QByteArray& data, QTextDocument& doc) {
  doc.clear();
  const QByteArray start = data.left(64).trimmed();
  if (!start.startsWith("{\\rtf")) return false;
  RtfReader(data, doc).Run();
  return true;
}
