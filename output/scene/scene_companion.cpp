// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/scene/scene_companion.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "output/file_write.h"

namespace {
void AppendUnit(std::string& out, unsigned unit) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04x", unit & 0xffffu);
  out += escape;
}

// A code point as one or two \u escapes (UTF-16, as in a script's string literal).
void AppendCodePoint(std::string& out, unsigned code) {
  if (code < 0x10000) {
    AppendUnit(out, code);
    return;
  }
  code -= 0x10000;
  AppendUnit(out, 0xd800 + (code >> 10));
  AppendUnit(out, 0xdc00 + (code & 0x3ff));
}

// The length of the UTF-8 sequence starting at text[i] and its code point, or 0 when the
// bytes there are not well-formed UTF-8 (such a byte is then taken as a Latin-1 letter).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, unsigned& code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = byte(i);
  std::size_t length = lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 && lead < 0xe0 ? 2 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  code = lead & (length == 2 ? 0x1fu : length == 3 ? 0x0fu : 0x07u);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3f);
  }
  const unsigned least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return length;
}

// Eight bytes that all go into a literal as they are: none below a blank, none from 0x7f
// up, no backslash and no double quote.
bool PlainWord(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  const auto hasZeroByte = [](std::uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
  if ((word & kHighs) != 0) return false;  // 0x80 and above
  if ((((word - 0x20 * kOnes) | (word + kOnes)) & kHighs) != 0) return false;  // below 0x20, or 0x7f
  return !hasZeroByte(word ^ ('\\' * kOnes)) && !hasZeroByte(word ^ ('"' * kOnes));
}

#if defined(__SSE2__)
// How many of sixteen bytes, from the first, go into a literal as they are (16: all).
unsigned PlainLead16(const char* bytes) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  // Signed bytes: those from 0x80 up are below zero, so not above 0x1f.
  const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1f)), _mm_cmplt_epi8(v, _mm_set1_epi8(0x7f)));
  const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\')), _mm_cmpeq_epi8(v, _mm_set1_epi8('"')));
  const auto plain = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(special, printable)));
  return plain == 0xffffu ? 16u : static_cast<unsigned>(__builtin_ctz(~plain));
}
#endif

// text as the inside of a double-quoted string literal. A line end of the text becomes
// its escape followed by a line continuation, so the literal keeps the text's lines.
void AppendLiteral(std::string& out, std::string_view text) {
  static const auto plain = [] {
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x7f; ++c) table[static_cast<std::size_t>(c)] = c != '\\' && c != '"';
    return table;
  }();
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A run of plain letters goes over as it is, in one piece; it is looked through
    // sixteen or eight bytes at a time.
    std::size_t end = i;
#if defined(__SSE2__)
    for (unsigned lead = 16; lead == 16 && end + 16 <= text.size(); end += lead) lead = PlainLead16(text.data() + end);
#endif
    while (end + 8 <= text.size() && PlainWord(text.data() + end)) end += 8;
    while (end < text.size() && plain[static_cast<unsigned char>(text[end])]) ++end;
    if (end > i) {
      out.append(text.substr(i, end - i));
      i = end;
      if (i == text.size()) break;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\\') out += "\\\\";
    else if (c == '"') out += "\\\"";
    else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\\r\\n\\\r\n";  // the line end of every scene line, in one go
      ++i;
    } else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n\\\r\n";
    else if (c >= 0x20 && c < 0x7f) out += static_cast<char>(c);
    else if (c < 0x80) AppendUnit(out, c);
    else {
      unsigned code = c;
      const std::size_t length = DecodeUtf8(text, i, code);
      AppendCodePoint(out, length ? code : c);
      if (length) i += length - 1;
    }
  }
}

// The script in pieces of about kPiece bytes, each handed to put as it is made.
constexpr std::size_t kPiece = 1 << 16;

std::string CompanionHead(const std::string& sceneName) {
  std::string head = "// Orbelo: the scene file named below, for its viewer page opened from the disc.\r\n";
  head += "OrbeloSceneFile(\"";
  AppendLiteral(head, sceneName);
  head += "\", \"";
  return head;
}

constexpr const char* kCompanionEnd = "\");\r\n";

template <class Put>
void MakeCompanion(const std::string& sceneName, const std::string& sceneText, Put&& put) {
  std::string piece;
  piece.reserve(kPiece + kPiece / 4 + 64);
  piece += CompanionHead(sceneName);
  // The text is cut after a line feed, so that no letter is split between two pieces.
  for (std::size_t at = 0; at < sceneText.size();) {
    std::size_t end = at + kPiece < sceneText.size() ? sceneText.find('\n', at + kPiece) : std::string::npos;
    end = end == std::string::npos ? sceneText.size() : end + 1;
    AppendLiteral(piece, std::string_view(sceneText).substr(at, end - at));
    at = end;
    if (piece.size() >= kPiece) {
      put(piece);
      piece.clear();
    }
  }
  piece += kCompanionEnd;
  put(piece);
}
}  // namespace

std::string SceneCompanionName(const std::string& sceneName) { return sceneName + ".js"; }

void AppendSceneLiteral(std::string& out, std::string_view sceneText) { AppendLiteral(out, sceneText); }

std::string SceneCompanionText(const std::string& sceneName, const std::string& sceneText) {
  std::string out;
  out.reserve(sceneText.size() + sceneText.size() / 10 + 200);
  MakeCompanion(sceneName, sceneText, [&](const std::string& piece) { out += piece; });
  return out;
}

bool WriteSceneCompanion(DomeState& st, RunHost& host) {
  SceneCompanionWriter companion(st);
  return companion.Finish(st, host);
}

SceneCompanionWriter::SceneCompanionWriter(const DomeState& st)
    : sceneName_(st.Scene.FileBase + ".g3d"),
      name_(SceneCompanionName(sceneName_)),
      path_(OutputDir(st) + name_),
      text_(st.Scene.Text),
      // Written as it is made: the script is as large as the scene file.
      file_(std::make_unique<ReplacingFile>(path_)) {
  worker_.Post([this] { Make(); });
  End();
}

SceneCompanionWriter::SceneCompanionWriter(const DomeState& st, Streamed)
    : sceneName_(st.Scene.FileBase + ".g3d"),
      name_(SceneCompanionName(sceneName_)),
      path_(OutputDir(st) + name_),
      text_(st.Scene.Text),
      file_(std::make_unique<ReplacingFile>(path_, Flush::ToDisc, Naming::Unnamed)),
      streamed_(true) {
  // The head is written here: Good() then tells whether the file could be had at all.
  if (file_->Good()) file_->Write(CompanionHead(sceneName_));
}

SceneCompanionWriter::~SceneCompanionWriter() { worker_.Cancel(); }

void SceneCompanionWriter::Make() {
  try {
    MakeCompanion(sceneName_, text_, [&](const std::string& piece) { file_->Write(piece); });
  } catch (...) {
    file_.reset();  // no memory for a piece: nothing is left of the companion
  }
}

void SceneCompanionWriter::AddScript(std::function<std::shared_ptr<const std::string>()> script) {
  if (!streamed_ || ended_) return;
  worker_.Post([this, script = std::move(script)] {
    std::shared_ptr<const std::string> piece;
    try {
      if (!lost_) piece = script();
    } catch (...) {
      // no memory for the piece
    }
    if (!piece) lost_ = true;
    else if (file_ && file_->Write(*piece)) file_->SendAhead();
  });
}

void SceneCompanionWriter::End() {
  if (ended_) return;
  ended_ = true;
  const auto end = [this] {
    if (streamed_ && file_) file_->Write(kCompanionEnd, std::char_traits<char>::length(kCompanionEnd));
    complete_ = !lost_ && file_ && file_->Complete();
  };
  worker_.Post(end);
}

bool SceneCompanionWriter::Complete() {
  End();
  worker_.Drain();
  if (complete_) return true;
  file_.reset();
  return false;
}

bool SceneCompanionWriter::Place(FileMover& mover) { return file_ && file_->Place(mover); }

bool SceneCompanionWriter::Finish(DomeState& st, RunHost& host) {
  if (Complete() && file_->Finish()) return true;
  file_.reset();
  // The companion of an earlier scene of this name would show that scene: it goes.
  RemoveQuietly(path_);
  TellFileNotWritten(st, host, name_);
  return false;
}
