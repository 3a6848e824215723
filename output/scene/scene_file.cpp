// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/scene/scene_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/files.h"
#include "output/file_write.h"
#include "output/scene/scene_companion.h"
#include "output/scene/serial_worker.h"

namespace {
constexpr const char* kLineEnd = "\r\n";
// A text of this size goes to the disc as it is made (see SceneStream), in pieces of
// about this size.
constexpr std::size_t kScenePiece = 1 << 19;

std::string ScenePath(const DomeState& st) { return OutputDir(st) + st.Scene.FileBase + ".g3d"; }

// ".000" to ".999", four letters each.
struct PointAndThousandths {
  char Text[1000][4];
};
constexpr PointAndThousandths kPointAndThousandths = [] {
  PointAndThousandths table{};
  for (int k = 0; k < 1000; ++k) {
    table.Text[k][0] = '.';
    table.Text[k][1] = static_cast<char>('0' + k / 100);
    table.Text[k][2] = static_cast<char>('0' + k / 10 % 10);
    table.Text[k][3] = static_cast<char>('0' + k % 10);
  }
  return table;
}();

// PutThousandths, for the lines' own use.
inline char* QuickThousandths(char* at, double value) {
  // Coordinates are a few units: beyond a million (and for a value that is not finite)
  // the general formatter takes over.
  const double size = std::fabs(value);
  if (!(size < 1e6)) return nullptr;
  // The product rounds alike for value and -value, and stays below 10^9.
  const double scaled = size * 1000;
  const auto whole = static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled));  // toward zero
  const double fraction = scaled - static_cast<double>(whole);  // exact, in [0, 1)
  // The product is within half a unit in its last place (under 2^-23 below 1e9) of the
  // true thousandths of value. Only a true value within that of a half could round the
  // other way: the general formatter, which rounds the exact binary value, takes those.
  if (std::fabs(fraction - 0.5) < 1e-6) return nullptr;
  const std::uint32_t magnitude = whole + (fraction > 0.5 ? 1 : 0);
  // A negative value that rounds to zero is written as zero, without a sign.
  if (value < 0 && magnitude != 0) *at++ = '-';
  const std::uint32_t units = magnitude / 1000;
  const std::uint32_t thousandths = magnitude - units * 1000;
  if (units < 10) *at++ = static_cast<char>('0' + units);
  else at = std::to_chars(at, at + 10, units).ptr;
  std::memcpy(at, kPointAndThousandths.Text[thousandths], 4);
  return at + 4;
}

// The polygon's line being made: put together in a buffer and appended in pieces of it.
class SceneLine {
 public:
  explicit SceneLine(std::string& out) : out_(out) {}
  ~SceneLine() { Flush(); }
  SceneLine(const SceneLine&) = delete;
  SceneLine& operator=(const SceneLine&) = delete;

  // Room for a corner's three numbers and what stands between them.
  void MakeRoom() {
    constexpr std::ptrdiff_t kCornerRoom = 3 * static_cast<std::ptrdiff_t>(kThousandthsRoom) + 16;
    if (line_ + sizeof line_ - at_ < kCornerRoom) Flush();
  }
  void Put(const char* text, std::size_t length) {
    std::memcpy(at_, text, length);
    at_ += length;
  }
  void Number(double value) {
    if (char* end = QuickThousandths(at_, value)) at_ = end;
    else General(value);
  }

 private:
  void Flush() {
    out_.append(line_, static_cast<std::size_t>(at_ - line_));
    at_ = line_;
  }
  // The few values the quick way leaves.
  [[gnu::noinline]] void General(double value) {
    Flush();
    out_ += FormatWithPoint(value, "0.000");
  }

  std::string& out_;
  char line_[512];
  char* at_ = line_;
};

// The polygon's line: its corners, the file's third coordinate minus the view's z; the
// last line closes the list of faces. The general way, for every line.
[[gnu::noinline]] void AppendGeneralSceneLine(std::string& out, const ScenePoint* corners, int count, bool lastLine) {
  SceneLine line(out);
  line.Put("Polygon[{{", 10);
  for (int i = 0; i < count; ++i) {
    line.MakeRoom();
    if (i > 0) line.Put("}, {", 4);
    line.Number(corners[i].X);
    line.Put(", ", 2);
    line.Number(corners[i].Y);
    line.Put(", ", 2);
    line.Number(-corners[i].Z);
  }
  line.MakeRoom();
  if (lastLine) line.Put("}}]}}, \r\n", 9);
  else line.Put("}}], \r\n", 7);
}

// The quick way takes lines of up to this many corners, each number of at most eleven
// letters ("-999999.999"); with what stands between them, a line takes less than
// kQuickLineRoom bytes.
constexpr int kQuickCorners = 8;
constexpr std::size_t kQuickLineRoom = 10 + kQuickCorners * (3 * 11 + 2 * 2 + 4) + 9 + 32;

// The line the quick way, put at `at` (kQuickLineRoom bytes of room); its end, or nullptr
// when it has too many corners or a number the quick way leaves (what was put is then
// of no use).
inline char* PutQuickSceneLine(char* at, const ScenePoint* corners, int count, bool lastLine) {
  if (count > kQuickCorners) return nullptr;
  std::memcpy(at, "Polygon[{{", 10);
  at += 10;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      std::memcpy(at, "}, {", 4);
      at += 4;
    }
    if ((at = QuickThousandths(at, corners[i].X)) == nullptr) return nullptr;
    std::memcpy(at, ", ", 2);
    if ((at = QuickThousandths(at + 2, corners[i].Y)) == nullptr) return nullptr;
    std::memcpy(at, ", ", 2);
    if ((at = QuickThousandths(at + 2, -corners[i].Z)) == nullptr) return nullptr;
  }
  if (lastLine) {
    std::memcpy(at, "}}]}}, \r\n", 9);
    return at + 9;
  }
  std::memcpy(at, "}}], \r\n\0", 8);
  return at + 7;
}

void AppendSceneLine(std::string& out, const ScenePoint* corners, int count, bool lastLine) {
  char line[kQuickLineRoom];
  if (const char* end = PutQuickSceneLine(line, corners, count, lastLine))
    out.append(line, static_cast<std::size_t>(end - line));
  else
    AppendGeneralSceneLine(out, corners, count, lastLine);
}

// Rooms kept for the next pieces once a piece is done with, shared by the threads: a few
// of them, kept from one scene to the next, so that the memory of a piece is not asked
// for and given back to the system again and again (each time a wait for the drawing).
template <class Room>
class Rooms {
 public:
  void Give(std::unique_ptr<Room> room) noexcept {
    try {
      room->clear();
      std::lock_guard<std::mutex> lock(mutex_);
      if (rooms_.size() < kKept) rooms_.push_back(std::move(room));
    } catch (...) {
      // no room to keep it: it goes
    }
  }
  // A room given back, if there is one.
  std::unique_ptr<Room> TakeGiven() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (rooms_.empty()) return nullptr;
    std::unique_ptr<Room> room = std::move(rooms_.back());
    rooms_.pop_back();
    return room;
  }

 private:
  static constexpr std::size_t kKept = 4;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Room>> rooms_;
};

// The rooms of the scene text's pieces, for every stream of the program.
std::shared_ptr<Rooms<std::string>> TextRooms() {
  static const auto rooms = std::make_shared<Rooms<std::string>>();
  return rooms;
}
// The same for the pieces of its companion's script.
std::shared_ptr<Rooms<std::string>> ScriptRooms() {
  static const auto rooms = std::make_shared<Rooms<std::string>>();
  return rooms;
}

// A piece of text being filled: its room sized to the whole room from the start, so that
// the lines are put straight into it, and how much of it is used.
struct Filling {
  std::unique_ptr<std::string> Room;
  std::size_t Used = 0;
  char* At() { return Room->data() + Used; }
  std::size_t Free() const { return Room->size() - Used; }
};
}  // namespace

// The scene file and its companion written as the text is made, into files that have no
// name until the trailer: each line is put straight into the room of a piece of the text
// (a room cleared before it is filled, which costs the drawing less than writing into a
// room that another thread has read last), and each full piece goes to the scene file on
// a thread of its own and, to be made into script and written, to the companion's. At
// the end both are flushed to the disc at the same time, each on its thread, and put in
// place as PlaceSceneFile says.
class SceneStream {
 public:
  explicit SceneStream(const DomeState& st)
      : scene_(ScenePath(st), Flush::ToDisc, Naming::Unnamed), companion_(st, SceneCompanionWriter::Streamed{}) {}
  ~SceneStream() { writer_.Cancel(); }
  SceneStream(const SceneStream&) = delete;
  SceneStream& operator=(const SceneStream&) = delete;

  // Whether both files could be had (asked before the first piece).
  bool Good() const { return scene_.Good() && companion_.Good(); }

  // The text so far (whole lines) as the first piece; text is left empty.
  void Start(std::string& text) {
    Post(std::make_unique<std::string>(std::move(text)));
    text.clear();
  }

  // The polygon's line.
  void Line(const ScenePoint* corners, int count, bool lastLine) {
    if (!text_.Room) Refill();
    if (text_.Free() >= kQuickLineRoom) {
      if (const char* end = PutQuickSceneLine(text_.At(), corners, count, lastLine)) {
        text_.Used = static_cast<std::size_t>(end - text_.Room->data());
        if (text_.Used >= kScenePiece) HandOver();
        return;
      }
    }
    std::string text;
    AppendGeneralSceneLine(text, corners, count, lastLine);
    Put(text);
  }

  // The end of the text, then both files are flushed to the disc at the same time, each
  // on its own thread, while the caller goes on.
  void End(const std::string& text) {
    Put(text);
    HandOver();
    writer_.Post([this] { complete_ = !failed_ && scene_.Complete(); });
    companion_.End();
  }
  // Waits for the scene file (not for its companion); whether it is complete.
  bool SceneComplete() {
    writer_.Drain();
    return complete_;
  }
  ReplacingFile& Scene() { return scene_; }
  SceneCompanionWriter& Companion() { return companion_; }

 private:
  using Piece = std::shared_ptr<const std::string>;

  // A room of a piece, from those given back when there is one, sized to take a whole
  // piece and the line that ends it.
  static std::unique_ptr<std::string> TakeRoom(Rooms<std::string>& rooms) {
    std::unique_ptr<std::string> room = rooms.TakeGiven();
    if (!room) room = std::make_unique<std::string>();
    room->resize(kScenePiece + 2 * kQuickLineRoom);
    return room;
  }
  void Refill() { text_ = {TakeRoom(*textRooms_), 0}; }

  // Text of whole lines, the general way.
  void Put(const std::string& text) {
    if (!text_.Room) Refill();
    if (text_.Free() < text.size() + kQuickLineRoom) {
      HandOver();
      Refill();
      if (text_.Free() < text.size() + kQuickLineRoom) text_.Room->resize(text.size() + kQuickLineRoom);
    }
    text.copy(text_.At(), text.size());
    text_.Used += text.size();
    if (text_.Used >= kScenePiece) HandOver();
  }

  // The piece filled so far goes to the files.
  void HandOver() {
    if (!text_.Room) return;
    text_.Room->resize(text_.Used);
    Post(std::move(text_.Room));
  }

  // The piece's room comes back once it is written.
  static Piece Held(std::unique_ptr<std::string> room, std::shared_ptr<Rooms<std::string>> rooms) {
    Piece piece(room.get(), [rooms = std::move(rooms)](const std::string* done) {
      rooms->Give(std::unique_ptr<std::string>(const_cast<std::string*>(done)));
    });
    room.release();
    return piece;
  }

  // The piece to the scene file, and to the companion's thread, which makes it into
  // script there.
  void Post(std::unique_ptr<std::string> room) {
    const Piece piece = Held(std::move(room), textRooms_);
    writer_.Post([this, piece] {
      if (failed_ || !scene_.Write(*piece)) {
        failed_ = true;
        return;
      }
      scene_.SendAhead();
    });
    companion_.AddScript([piece, rooms = scriptRooms_] {
      std::unique_ptr<std::string> script = rooms->TakeGiven();
      if (!script) script = std::make_unique<std::string>();
      script->clear();
      AppendSceneLiteral(*script, *piece);
      return Held(std::move(script), rooms);
    });
  }

  ReplacingFile scene_;
  SceneCompanionWriter companion_;
  std::shared_ptr<Rooms<std::string>> textRooms_ = TextRooms(), scriptRooms_ = ScriptRooms();
  Filling text_;  // the piece being filled (none before a line, nor once handed over)
  bool failed_ = false;    // the writer's own
  bool complete_ = false;  // set by the writer, read once it has drained
  SerialWorker writer_;    // the last member: it ends first
};

namespace {
// About what the file of this dome will hold, so that its text grows in one buffer: a
// triangle line takes some 85 bytes, a hexagon line twice that.
std::size_t ExpectedSceneBytes(const DomeState& st) {
  const std::size_t faces = st.PolyFaceCount > 0 ? static_cast<std::size_t>(st.PolyFaceCount) : 0;
  const std::size_t inner = st.ModelPointCount > 3 ? static_cast<std::size_t>(st.ModelPointCount - 3) : 1;
  const std::size_t triangles = faces * 6 * inner;
  return 1024 + (StepSelected(st, 7) ? triangles / 6 * 170 : triangles * 85);
}

// From here the text is held whole until its trailer, as a small one always is.
void KeepWhole(DomeState& st) {
  st.Scene.KeptWhole = true;
  st.Scene.Text.reserve(ExpectedSceneBytes(st));
}

// A text grown large goes to the disc from here on: the files are started, with the text
// so far as their first piece. Only into a folder ready for files: the user's own folder
// is made when the file is complete, as for every other file.
void StartStream(DomeState& st) {
  if (!st.UserFilesDir.empty() && !st.UserFilesReady) return KeepWhole(st);
  auto stream = std::make_shared<SceneStream>(st);
  if (!stream->Good()) return KeepWhole(st);  // no file without a name here: nothing is left of it
  st.Scene.Stream = std::move(stream);
  st.Scene.Stream->Start(st.Scene.Text);
}
}  // namespace

std::string SceneTrailerText(bool withShade) {
  std::string text = "{LightSources -> {";
  if (withShade) {
    text += "{{0., 0., 2.}, Hue[0.720]}, {{0., 0., -2.}, RGBColor[0.109, 0.0, 0.332]}, ";
    text += "{{2., 0., 0.}, Hue[0.270]}, {{-2., 0., 0.}, RGBColor[0.125, 0.332, 0.0]}, ";
    text += "{{0., 2., 0.}, Hue[0.900]}, {{0., -2., 0.}, RGBColor[0.332, 0.0, 0.133]}}, ";
  } else {
    text += "{{0., 0., 2.}, Hue[0.720]}, {{0., 0., -2.}, Hue[0.720]}, ";
    text += "{{2., 0., 0.}, Hue[0.270]}, {{-2., 0., 0.}, Hue[0.270]}, ";
    text += "{{0., 2., 0.}, Hue[0.900]}, {{0., -2., 0.}, Hue[0.900]}}, ";
  }
  text += "PlotRange -> {{-1.1, 1.1}, {-1.1, 1.1}, {-1.1, 1.1}}, Boxed -> False}]";
  return text;
}

bool SceneFileWanted(const DomeState& st) {
  return st.Drawing.Files.Scene && st.RunPause == 0;
}

std::string DomeFileBase(const DomeState& st) {
  return DomeFileBase(st.FacesPerVertex, st.LatticeA, st.LatticeB, StepSelected(st, 7) ? DomeShape::Dual : DomeShape::Normal);
}

void OpenSceneFile(DomeState& st) {
  // A run that would open a second file while one is open writes into the first.
  if (st.Scene.Open) return;
  st.Scene.FileBase = DomeFileBase(st);
  st.Scene.Open = true;
  st.Scene.LastLineWritten = false;
  st.Scene.Written = false;
  st.Scene.CompanionFailed = false;
  st.Scene.Stream.reset();
  st.Scene.KeptWhole = false;
  st.Scene.Text.clear();
  st.Scene.Text.reserve(std::min(ExpectedSceneBytes(st), kScenePiece + 1024));
  st.Scene.Text += "Graphics3D[{EdgeForm[GrayLevel[0]], ";
  st.Scene.Text += "EdgeForm[AbsoluteThickness[1.]], {";
  st.Scene.Text += kLineEnd;
}

void WriteScenePolygon(DomeState& st, const ScenePoint* corners, int count, bool lastLine) {
  // Nothing is ever written to a file that is not open (or already finished).
  if (!st.Scene.Open || st.Scene.LastLineWritten || count <= 0) return;
  if (st.Scene.Stream) {
    st.Scene.Stream->Line(corners, count, lastLine);  // the text goes to the disc as it is made
  } else {
    AppendSceneLine(st.Scene.Text, corners, count, lastLine);
    if (!lastLine && !st.Scene.KeptWhole && st.Scene.Text.size() >= kScenePiece) StartStream(st);
  }
  if (lastLine) st.Scene.LastLineWritten = true;
}

namespace {
// The thread that lets go of what a scene file no longer needs once in place (the files
// it replaced, the threads and rooms of its stream); it lives as long as the program.
SerialWorker& Releaser() {
  static SerialWorker worker;
  return worker;
}

// The stream's threads end and its rooms go on the releaser's thread.
void LetGo(std::shared_ptr<SceneStream> stream) {
  Releaser().Post([stream = std::move(stream)]() mutable { stream.reset(); });
}
}  // namespace

namespace {

// The files a new scene replaces, held open while they are renamed over or removed: the
// last hold is let go of on the releaser's thread, so that the drawing does not wait
// while the system frees their room (the old scene and its companion are as large as
// the new ones).
class ReplacedFiles {
 public:
  ReplacedFiles() = default;
  ReplacedFiles(const ReplacedFiles&) = delete;
  ReplacedFiles& operator=(const ReplacedFiles&) = delete;
  ~ReplacedFiles() {
    if (!held_ || held_->empty()) return;
    // Moved into the job, so that the last hold is always the releaser's.
    Releaser().Post([held = std::move(held_)]() mutable { held.reset(); });
  }
  void Hold(const std::string& path) noexcept {
#if defined(__unix__)
    // Where a file may be renamed over or removed while it is open (not so on Windows).
    try {
      struct stat status {};
      if (::stat(PathOf(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
      const int fd = ::open(PathOf(path).c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return;
      try {
        held_->push_back(fd);
      } catch (...) {
        ::close(fd);
      }
    } catch (...) {
      // no hold: the drawing lets go of the old file itself
    }
#else
    (void)path;
#endif
  }

 private:
  struct Held : std::vector<int> {
    ~Held() {
      for (int fd : *this) ::close(fd);
    }
  };
  std::shared_ptr<Held> held_ = std::make_shared<Held>();
};

template <class SceneReady>
bool PlaceSceneFile(DomeState& st, RunHost& host, ReplacingFile& scene, SceneCompanionWriter& companion,
                    FileMover& mover, SceneReady&& sceneReady) {
  ReplacedFiles replaced;  // declared first: let go of once the moves are done
  replaced.Hold(scene.Path());
  std::string aside;
  std::error_code ec;
  // Only a file goes aside: a folder in the companion's way stays, and the companion fails.
  const auto old = std::filesystem::symlink_status(PathOf(companion.Path()), ec).type();
  const bool hasOld = old == std::filesystem::file_type::regular || old == std::filesystem::file_type::symlink;
  if (hasOld) {
    aside = ClaimTemporaryFor(companion.Path());
    if (aside.empty() || !mover.Move(companion.Path(), aside)) {
      // The old companion stays where it is: the old scene file must stay with it.
      RemoveQuietly(aside);
      return false;
    }
  }
  if (!sceneReady() || !scene.Place(mover)) {
    if (!aside.empty()) mover.Move(aside, companion.Path());
    return false;
  }
  if (!aside.empty()) {
    replaced.Hold(aside);
    RemoveQuietly(aside);
  }
  st.Scene.CompanionFailed = !(companion.Complete() && companion.Place(mover));
  if (st.Scene.CompanionFailed) TellFileNotWritten(st, host, companion.Name());
  return true;
}
}  // namespace

bool PlaceSceneFile(DomeState& st, RunHost& host, ReplacingFile& scene, SceneCompanionWriter& companion,
                    FileMover& mover) {
  return PlaceSceneFile(st, host, scene, companion, mover, [] { return true; });
}

void CloseSceneFile(DomeState& st, RunHost& host) {
  if (!st.Scene.Open) return;
  st.Scene.Text += st.SceneTrailer;
  st.Scene.Text += kLineEnd;
  st.Scene.Open = false;
  ReadyOutputDir(st);
  st.Scene.CompanionFailed = false;
  FileMover mover;
  if (std::shared_ptr<SceneStream> stream = std::exchange(st.Scene.Stream, nullptr)) {
    // The rest of the text follows what is on its way already; while both files go to
    // the disc, the old companion is set aside (the first of the moves), and each file
    // is put in place as soon as it is there.
    stream->End(st.Scene.Text);
    st.Scene.Written = PlaceSceneFile(st, host, stream->Scene(), stream->Companion(), mover,
                                      [&stream] { return stream->SceneComplete(); });
    // Once both files are in place nothing of the stream is left in the folder; before
    // that its temporaries go here and now.
    if (st.Scene.Written) LetGo(std::move(stream));
  } else {
    // The companion is made while the scene file goes to the disc, and put beside it after.
    SceneCompanionWriter companion(st);
    ReplacingFile scene(ScenePath(st));
    st.Scene.Written = scene.Write(st.Scene.Text) && scene.Complete() && PlaceSceneFile(st, host, scene, companion, mover);
  }
  if (!st.Scene.Written) TellFileNotWritten(st, host, st.Scene.FileBase + ".g3d");
  std::string().swap(st.Scene.Text);  // the text may be several megabytes
}

bool SceneFileOpen(const DomeState& st) { return st.Scene.Open; }

bool SceneFileWritten(const DomeState& st) { return st.Scene.Written; }

void FinishSceneFile(DomeState& st, RunHost& host) {
  if (!st.Scene.Open) return;
  if (st.Scene.LastLineWritten && !host.RunStopped()) {
    CloseSceneFile(st, host);
    return;
  }
  // The drawing step stopped before its last face, or the program is ending: an
  // incomplete scene is not put in place of the previous file.
  DropSceneFile(st);
}

void DropSceneFile(DomeState& st) {
  st.Scene.Open = false;
  st.Scene.Written = false;
  st.Scene.Stream.reset();  // what went to the disc has no name: nothing of it stays
  st.Scene.KeptWhole = false;
  std::string().swap(st.Scene.Text);
}

std::string FormatWithPoint(double value, const std::string& pattern) {
  // The pattern's zeros: those before the point are the least number of whole digits,
  // those after it the exact number of decimals ("0.000": one and three).
  std::size_t point = pattern.find_first_of(".,");
  int wholeDigits = 0;
  int decimals = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '0') continue;
    if (point == std::string::npos || i < point) ++wholeDigits;
    else ++decimals;
  }
  if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  // to_chars never looks at the locale, so the decimal separator is always a point.
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return {};
  std::string text(buffer, end);
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  // A negative value that rounds to zero is written as zero, without a sign.
  if (negative && text.find_first_not_of("0.") == std::string::npos) negative = false;
  std::size_t whole = text.find('.');
  if (whole == std::string::npos) whole = text.size();
  if (static_cast<int>(whole) < wholeDigits) text.insert(0, static_cast<std::size_t>(wholeDigits) - whole, '0');
  else if (wholeDigits == 0 && whole == 1 && text[0] == '0' && decimals > 0) text.erase(0, 1);
  return negative ? "-" + text : text;
}

char* PutThousandths(char* at, double value) { return QuickThousandths(at, value); }
