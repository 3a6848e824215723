// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey: the real main window, offscreen, driven by random input from a seed.
// Clicks on every control, menu items found by name in the window's menu tree, random
// text typed into every text box, scroll-bar clicks, drags and wheels, table rows, the
// right button on "Dessiner !", help, the formula sheet and quitting; and input that
// arrives while a drawing runs, at the points where the run lets events run. After every
// event it checks what must always hold. A failure prints the seed and the last 200
// events, and writes them to a file that --replay runs again.
//
//   orbelo_monkey [--seed S] [--events N] [--minutes M] [--replay FILE] [--folder DIR] [--trace]

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "core/dome_state.h"
#include "core/files.h"
#include "core/help_window.h"
#include "core/window.h"
#include "file_checks.h"
#include "platform/form1.h"
#include "platform/qt_canvas.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------------
// Clock and log

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string Utf8(const QString& s) { return s.toUtf8().toStdString(); }
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Bytes as one line: printable ASCII stays, the rest as \xHH; runs of one byte as \*count:byte.
std::string Escape(const std::string& bytes) {
  std::string out;
  auto one = [&out](unsigned char c) {
    if (c > 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  };
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t run = 1;
    while (i + run < bytes.size() && bytes[i + run] == bytes[i]) ++run;
    if (run >= 6) {
      out += "\\*" + std::to_string(run) + ":";
      one(static_cast<unsigned char>(bytes[i]));
      i += run;
    } else {
      one(static_cast<unsigned char>(bytes[i]));
      ++i;
    }
  }
  return out;
}

std::string Unescape(const std::string& text) {
  std::string out;
  auto one = [&text](std::size_t& i) -> char {
    if (text[i] == '\\' && i + 3 < text.size() + 0 && text[i + 1] == 'x') {
      const char c = static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      i += 4;
      return c;
    }
    return text[i++];
  };
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "\\*") == 0) {
      const std::size_t colon = text.find(':', i);
      const std::size_t count = std::stoul(text.substr(i + 2, colon - i - 2));
      i = colon + 1;
      out.append(count, one(i));
    } else {
      out += one(i);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Actions: what the monkey does, as one line of the log.

struct Action {
  std::string Kind;    // click, key, type, paste, drag, wheel, menu, row, close, env
  std::string Target;  // a control's objectName, a menu item, an environment change
  int X = 0, Y = 0, X2 = 0, Y2 = 0;
  int Button = 0;  // 0 left, 1 right, 2 middle
  int Key = 0, Mods = 0;
  std::string Text;

  std::string Line() const {
    std::ostringstream s;
    s << Kind << ' ' << Escape(Target) << ' ' << X << ' ' << Y << ' ' << X2 << ' ' << Y2 << ' ' << Button << ' '
      << Key << ' ' << Mods << " |" << Escape(Text);
    return s.str();
  }
  static std::optional<Action> Parse(const std::string& line) {
    const std::size_t bar = line.find(" |");
    if (bar == std::string::npos) return std::nullopt;
    std::istringstream s(line.substr(0, bar));
    Action a;
    std::string target;
    if (!(s >> a.Kind >> target >> a.X >> a.Y >> a.X2 >> a.Y2 >> a.Button >> a.Key >> a.Mods)) return std::nullopt;
    a.Target = Unescape(target);
    a.Text = Unescape(line.substr(bar + 2));
    return a;
  }
};

// ---------------------------------------------------------------------------------------
// Finding controls and menu items by name

bool Named(const QObject* o) {
  const QString name = o->objectName();
  return !name.isEmpty() && !name.startsWith(QStringLiteral("qt_"));
}

QWidget* FindWidget(const std::string& name) {
  const QString wanted = Q(name);
  QWidget* hidden = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    QList<QWidget*> candidates = top->findChildren<QWidget*>(wanted);
    if (top->objectName() == wanted) candidates.prepend(top);
    for (QWidget* w : candidates) {
      if (w->isVisible()) return w;
      if (!hidden) hidden = w;
    }
  }
  return hidden;
}

// The menu items of the window, found by walking its menu tree: the objectName where there
// is one, else the caption (without its mnemonic mark).
std::string ItemName(const QAction* a) {
  if (Named(a)) return Utf8(a->objectName());
  QString caption = a->text();
  caption.remove(QLatin1Char('&'));
  return Utf8(caption);
}

void CollectItems(const QList<QAction*>& actions, std::vector<QAction*>& out) {
  for (QAction* a : actions) {
    if (a->isSeparator()) continue;
    if (QMenu* m = a->menu()) {
      CollectItems(m->actions(), out);
      continue;
    }
    out.push_back(a);
  }
}

std::vector<QAction*> MenuItems(QMainWindow& form) {
  std::vector<QAction*> items;
  CollectItems(form.menuBar()->actions(), items);
  return items;
}

QAction* FindItem(QMainWindow& form, const std::string& name) {
  for (QAction* a : MenuItems(form))
    if (ItemName(a) == name) return a;
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Input, sent at once (between events) or posted to be handled where the run lets events run

void Deliver(QObject* target, QEvent* event, bool post) {
  if (post) {
    QCoreApplication::postEvent(target, event);
  } else {
    QApplication::sendEvent(target, event);
    delete event;
  }
}

// The control under the point, as the window system would hand the click to it: the
// tab bar of a tab widget, the viewport of a list.
QWidget* UnderPoint(QWidget* w, QPoint& at) {
  QWidget* child = w->childAt(at);
  if (!child) return w;
  at = child->mapFrom(w, at);
  return child;
}

Qt::MouseButton ButtonOf(int b) { return b == 1 ? Qt::RightButton : b == 2 ? Qt::MiddleButton : Qt::LeftButton; }

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held, bool post) {
  QWidget* target = UnderPoint(w, at);
  Deliver(target, new QMouseEvent(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held, Qt::NoModifier),
          post);
}

void Click(QWidget* w, QPoint at, int button, bool post) {
  const Qt::MouseButton b = ButtonOf(button);
  Mouse(w, QEvent::MouseButtonPress, at, b, b, post);
  Mouse(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton, post);
}

void Drag(QWidget* w, QPoint from, QPoint to, bool post) {
  Mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, post);
  for (int i = 1; i <= 4; ++i) {
    const QPoint p = from + (to - from) * i / 4;
    Mouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, post);
  }
  Mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, post);
}

void Key(QWidget* w, int key, int mods, bool post) {
  if (!post) {
    // Through the shortcut map first, as a key from the keyboard goes (Ctrl+Q, F1, Escape).
    QTest::keyClick(w, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(mods));
    return;
  }
  Deliver(w, new QKeyEvent(QEvent::KeyPress, key, static_cast<Qt::KeyboardModifiers>(mods)), post);
  Deliver(w, new QKeyEvent(QEvent::KeyRelease, key, static_cast<Qt::KeyboardModifiers>(mods)), post);
}

// Characters as the keyboard gives them: ASCII as key presses, the rest as text committed
// by the input method, as a compose key or an on-screen keyboard does.
void Type(QWidget* w, const std::string& utf8, bool post) {
  const QString text = Q(utf8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
      const int key = c.toUpper().unicode();
      Deliver(w, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)), post);
      Deliver(w, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)), post);
    } else {
      QString piece(c);
      if (c.isHighSurrogate() && i + 1 < text.size()) piece += text[++i];
      auto* ime = new QInputMethodEvent;
      ime->setCommitString(piece);
      Deliver(w, ime, post);
    }
  }
}

void Paste(QWidget* w, const std::string& utf8, bool post) {
  QGuiApplication::clipboard()->setText(Q(utf8));
  Deliver(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier), post);
  Deliver(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier), post);
}

void Wheel(QWidget* w, QPoint at, int delta, bool post) {
  QWidget* target = UnderPoint(w, at);
  Deliver(target,
          new QWheelEvent(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false),
          post);
}

QRect ScrollThumb(QScrollBar* bar) {
  QStyleOptionSlider opt;
  opt.initFrom(bar);
  opt.subControls = QStyle::SC_All;
  opt.orientation = bar->orientation();
  opt.minimum = bar->minimum();
  opt.maximum = bar->maximum();
  opt.sliderPosition = bar->sliderPosition();
  opt.sliderValue = bar->value();
  opt.singleStep = bar->singleStep();
  opt.pageStep = bar->pageStep();
  opt.upsideDown = bar->invertedAppearance();
  if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
}

// ---------------------------------------------------------------------------------------
// Texts to type

const char* const kNotable[] = {
    "", " ", "5", "4", "3", "05", " 5", "5 ", "6", "2", "0", "-0", "+3", "3.5", "4.5", "2,5", "1e1", "1E0", "1e999",
    "-1e999", "1e-999", "33", "34", "32", "-1", "-33", "32767", "32768", "-32768", "-32769", "99999", "0x10",
    "inf", "nan", "1.", ".5", "--1", "+-1", "1 2", "٣", "５", "−3", "3\xC2\xA0", "\xF0\x9F\x98\x80", "é", "a",
    "½", "²", "\xE2\x80\xAE" "5", "1,5e1", "22", "16", "19", "20", "12"};

// ---------------------------------------------------------------------------------------
// The window as the rules see it, passed through: the monkey watches what the rules ask of
// the window, keeps the program's folder in a folder of its own, and acts at the points
// where a run lets events run.

class Driver;

struct Activation {
  std::string What;
  bool RunStarted = false;
};

class EventsSpy : public WindowEvents {
 public:
  explicit EventsSpy(Driver& d) : d_(d) {}
  void SetInner(WindowEvents* inner) { inner_ = inner; }
  void TextChanged(const std::string& box) override { Enter("text " + box, [&] { inner_->TextChanged(box); }); }
  void ScrollChanged(const std::string& bar) override { Enter("scroll " + bar, [&] { inner_->ScrollChanged(bar); }); }
  void MenuClicked(const std::string& item) override { Enter("menu " + item, [&] { inner_->MenuClicked(item); }); }
  void ButtonClicked(const std::string& b) override { Enter("click " + b, [&] { inner_->ButtonClicked(b); }); }
  void ButtonPressed(const std::string& b, MouseButton m) override {
    Enter("press " + b, [&] { inner_->ButtonPressed(b, m); });
  }
  void ListPicked(const std::string& list) override { Enter("pick " + list, [&] { inner_->ListPicked(list); }); }

  std::vector<Activation> Stack;

 private:
  void Enter(const std::string& what, const std::function<void()>& call) {
    if (!inner_) return;
    Stack.push_back({what, false});
    call();
    Stack.pop_back();
  }
  Driver& d_;
  WindowEvents* inner_ = nullptr;
};

class Spy : public Window {
 public:
  Spy(Form1& form, Driver& d, std::string folder) : form_(form), d_(d), events_(d), folder_(std::move(folder)) {}
  ~Spy() override { form_.SetEvents(nullptr); }

  void SetEvents(WindowEvents* events) override {
    events_.SetInner(events);
    form_.SetEvents(events ? &events_ : nullptr);
  }
  std::string Text(const std::string& box) const override {
    if (box == "txta") ++aReads;
    return form_.Text(box);
  }
  void SetText(const std::string& box, const std::string& text) override { Call(); form_.SetText(box, text); }
  void SetFocus(const std::string& control) override {
    Call();
    focusA_ = control == "txta";
    form_.SetFocus(control);
  }
  int Value(const std::string& bar) const override { return form_.Value(bar); }
  void SetValue(const std::string& bar, int value) override { Call(); form_.SetValue(bar, value); }
  bool Enabled(const std::string& c) const override { return form_.Enabled(c); }
  void SetEnabled(const std::string& c, bool e) override { Call(); form_.SetEnabled(c, e); }
  bool Visible(const std::string& c) const override { return form_.Visible(c); }
  void SetVisible(const std::string& c, bool v) override { Call(); form_.SetVisible(c, v); }
  void SetBounds(const std::string& c, int l, int t, int w, int h) override { Call(); form_.SetBounds(c, l, t, w, h); }
  void Redraw(const std::string& c) override { Call(); form_.Redraw(c); }
  bool Checked(const std::string& i) const override { return form_.Checked(i); }
  void SetChecked(const std::string& i, bool c) override { Call(); form_.SetChecked(i, c); }
  void ListClear(const std::string& l) override { Call(); form_.ListClear(l); }
  void ListAdd(const std::string& l, const std::string& r) override { Call(); form_.ListAdd(l, r); }
  int ListCount(const std::string& l) const override { return form_.ListCount(l); }
  std::string ListRow(const std::string& l, int r) const override { return form_.ListRow(l, r); }
  int ListSelected(const std::string& l) const override { return form_.ListSelected(l); }
  void SetCaption(const std::string& t) override { Call(); form_.SetCaption(t); }
  std::string Caption() const override { return form_.Caption(); }
  void RefreshWindow() override { Call(); form_.RefreshWindow(); }
  void ShowMessage(const std::string& t) override { Call(); form_.ShowMessage(t); }
  void SetBusyPointer() override;
  void SetNormalPointer() override { Call(); form_.SetNormalPointer(); }
  void LetEventsRun() override;
  void Quit() override { Call(); form_.Quit(); }
  bool Quitting() const override { return form_.Quitting(); }
  void LetQuitThrough() override;
  void RunBegins(const std::string& f) override { Call(); form_.RunBegins(f); }
  void RunEnds(const std::string& f) override { Call(); form_.RunEnds(f); }
  void StopRun() override { Call(); form_.StopRun(); }
  bool RunStopped() const override { return form_.RunStopped(); }
  void ShowFilesFolder(const std::string& f) override { Call(); form_.ShowFilesFolder(f); }
  double MonotonicSeconds() override { return form_.MonotonicSeconds(); }
  void SleepSeconds(double s) override { form_.SleepSeconds(s); }
  void RepeatWhile(double s, std::function<bool()> task) override { form_.RepeatWhile(s, std::move(task)); }
  std::string ProgramFolder() const override { return folder_ + "/"; }
  std::string UserFilesFolder() const override { return folder_ + "-documents/Orbelo/"; }
  HelpWindow& Help() override { return form_.Help(); }
  ConstructionWindow& Construction() override { return form_.Construction(); }

  mutable int aReads = 0;  // how often the rules read txta (a Draw command reads it to check a)
  EventsSpy& Events() { return events_; }

 private:
  void Call() { focusA_ = false; }
  Form1& form_;
  Driver& d_;
  EventsSpy events_;
  std::string folder_;
  bool focusA_ = false;  // the call before was SetFocus("txta"), as at the start of a run
};

// One life of the program: the record, the window and its rules, as main.cpp wires them.
struct Session {
  Session(Driver& d, const std::string& folder) : spy(form, d, folder) {}
  DomeState st;
  Form1 form;
  Spy spy;
  std::unique_ptr<Form1Rules> rules;
};

enum class Store { Good, Missing, Folder, Garbage };

// ---------------------------------------------------------------------------------------

class Driver {
 public:
  struct Options {
    std::uint64_t Seed = 1;
    long Events = 2000;
    double Minutes = 0;
    std::string Replay;
    std::string Folder;
    bool Trace = false;
  };

  explicit Driver(Options o) : opt_(std::move(o)), rng_(opt_.Seed), dialogRng_(opt_.Seed ^ 0x9e3779b97f4a7c15ull) {}

  int Run();

  // Called by the window spy.
  bool EventPoint(Spy& spy, bool quitOnly);
  void AfterNested();
  void RunStarts(Spy& spy);
  [[noreturn]] void Fail(const std::string& what);

 private:
  // The folder, the files it starts with and the help store's state.
  void PrepareFolder();
  void SetStore(Store s);
  void BetweenSessions();
  bool StartSession();
  void EndSession();

  void Step();
  Action NextTop();
  Action Generate(bool nested, bool quitOnly);
  Action RandomText(const std::string& box);
  std::string TextFor(const std::string& box);
  void Perform(const Action& a, bool post);
  void Log(const std::string& line);

  void CheckAlways(bool top);
  std::set<std::string> Snapshot() const;
  void CheckAfterTop(const Action& a);
  void CheckFiles();
  void CheckHelp(const std::string& item);
  void CheckLattice();

  void AnswerDialogs();
  int Pick(int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  template <class T>
  const T& OneOf(const std::vector<T>& v) { return v[static_cast<std::size_t>(Pick(static_cast<int>(v.size())))]; }

  Options opt_;
  std::mt19937_64 rng_, dialogRng_;
  std::string folder_;
  std::unique_ptr<Session> s_;
  Store store_ = Store::Good;
  bool plainNewer_ = false;
  std::vector<std::string> staleNames_;
  std::set<std::string> blocked_;  // folders put where the program writes

  // The log: the last 200 lines for a failure, all of them in replay files.
  std::mutex logMutex_;
  std::deque<std::string> last_;
  long events_ = 0, topEvents_ = 0, nestedEvents_ = 0, sessions_ = 0, messages_ = 0, draws_ = 0, dialogs_ = 0;
  long runsSeen_ = 0, filesChecked_ = 0;
  double started_ = 0;

  // The action being served at top level.
  long topNumber_ = 0;
  int eventPoint_ = 0;
  int nestedHere_ = 0;
  bool nestedTouchedInput_ = false;
  bool nestedAny_ = false;
  bool done_ = false;
  std::set<std::string> filesAtQuit_;
  bool quitSeen_ = false;

  // Replay: the lines to run again, in order.
  struct ReplayLine {
    bool Nested = false;
    long Top = 0;
    int Point = 0;
    Action A;
  };
  std::vector<ReplayLine> replay_;
  std::size_t replayAt_ = 0;

  // Files seen, by name: size and time when last checked.
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> seen_;

 public:
  std::atomic<double> heartbeat{0};
  std::string Report() {
    std::lock_guard<std::mutex> lock(logMutex_);
    std::ostringstream out;
    out << "seed " << opt_.Seed << ", " << events_ << " events so far; the last " << last_.size() << ":\n";
    for (const auto& l : last_) out << "  " << l << "\n";
    return out.str();
  }
  void WriteReplay(const std::string& why);
};

Driver* gDriver = nullptr;

void Spy::SetBusyPointer() {
  const bool runStart = focusA_;
  Call();
  if (runStart) d_.RunStarts(*this);
  form_.SetBusyPointer();
}

void Spy::LetEventsRun() {
  Call();
  const bool acted = d_.EventPoint(*this, false);
  form_.LetEventsRun();
  if (acted) d_.AfterNested();
}

void Spy::LetQuitThrough() {
  Call();
  const bool acted = d_.EventPoint(*this, true);
  form_.LetQuitThrough();
  if (acted) d_.AfterNested();
}

// ---------------------------------------------------------------------------------------

void Driver::Log(const std::string& line) {
  if (opt_.Trace) std::cout << line << "\n";
  std::lock_guard<std::mutex> lock(logMutex_);
  last_.push_back(line);
  if (last_.size() > 200) last_.pop_front();
}

void Driver::WriteReplay(const std::string& why) {
  const std::string name = "monkey-failure-seed" + std::to_string(opt_.Seed) + ".txt";
  std::ofstream out(name);
  out << "# " << why << "\n";
  std::lock_guard<std::mutex> lock(logMutex_);
  for (const auto& l : last_) out << l << "\n";
  std::cerr << "The events are in " << fs::absolute(name).string() << "; rerun them with --replay " << name << "\n";
}

void Driver::Fail(const std::string& what) {
  std::cerr << "\nMONKEY FAILURE: " << what << "\n" << Report() << "The program's folder is kept: " << folder_ << "\n";
  WriteReplay(what);
  std::cerr.flush();
  std::_Exit(1);
}

void Driver::RunStarts(Spy& spy) {
  ++runsSeen_;
  auto& stack = spy.Events().Stack;
  if (stack.empty()) return;
  for (std::size_t i = 0; i + 1 < stack.size(); ++i)
    if (stack[i].RunStarted)
      Fail("a run started (" + stack.back().What + ") inside the run of " + stack[i].What);
  stack.back().RunStarted = true;
}

bool Driver::EventPoint(Spy& spy, bool quitOnly) {
  heartbeat = Now();
  ++eventPoint_;
  if (!s_ || spy.Quitting()) return false;
  std::optional<Action> act;
  if (!replay_.empty()) {
    if (replayAt_ < replay_.size() && replay_[replayAt_].Nested && replay_[replayAt_].Top == topNumber_ &&
        replay_[replayAt_].Point == eventPoint_)
      act = replay_[replayAt_++].A;
  } else if (nestedHere_ < 6 && Chance(0.07)) {
    act = Generate(true, quitOnly);
  }
  if (!act) return false;
  ++nestedHere_;
  ++events_;
  ++nestedEvents_;
  nestedAny_ = true;
  if (act->Kind == "type" || act->Kind == "paste" || act->Kind == "row" ||
      (act->Kind == "key" && (act->Target == "txtN" || act->Target == "txta" || act->Target == "txtb")))
    nestedTouchedInput_ = true;
  if (act->Kind == "menu" && (act->Target == "mnuDens" || act->Target == "mnuCaract")) nestedTouchedInput_ = true;
  Log("N#" + std::to_string(topNumber_) + "@" + std::to_string(eventPoint_) + " " + act->Line());
  Perform(*act, true);
  return true;
}

void Driver::AfterNested() {
  if (s_->form.Quitting()) {
    // Told to end inside a run: from here on the run writes nothing more.
    if (!quitSeen_) filesAtQuit_ = Snapshot();
    quitSeen_ = true;
    return;
  }
  CheckAlways(false);
}

std::set<std::string> Driver::Snapshot() const {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder_)) {
    std::error_code ec;
    names.insert(e.path().filename().string() + " " + std::to_string(e.is_regular_file(ec) ? e.file_size(ec) : 0));
  }
  return names;
}

// ---------------------------------------------------------------------------------------
// The folder

void Driver::PrepareFolder() {
  folder_ = opt_.Folder.empty() ? (fs::temp_directory_path() / ("orbelo-monkey-" + std::to_string(::getpid()) + "-" +
                                                               std::to_string(opt_.Seed)))
                                      .string()
                                : opt_.Folder;
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  for (const char* f : {"Orbelo.bin", "Orbelo_formulaire.bmp", "Orbelo.htm", "orbelo_viewer.js"})
    fs::copy_file(fs::path(ORBELO_APP_DIR) / f, fs::path(folder_) / f);
}

void Driver::SetStore(Store s) {
  const fs::path store = fs::path(folder_) / "Orbelo.bin";
  std::error_code ec;
  fs::remove_all(store, ec);
  switch (s) {
    case Store::Good:
      fs::copy_file(fs::path(ORBELO_APP_DIR) / "Orbelo.bin", store);
      break;
    case Store::Missing:
      break;
    case Store::Folder:
      fs::create_directory(store);
      break;
    case Store::Garbage: {
      std::ofstream out(store, std::ios::binary);
      out << "Ce fichier a été remplacé par autre chose.";
      break;
    }
  }
  store_ = s;
}

// Between two lives of the program: files a cut write would leave, a newer plain help text.
void Driver::BetweenSessions() {
  std::error_code ec;
  fs::remove(fs::path(folder_) / "Orbelo_bak.rtf", ec);
  plainNewer_ = false;
  staleNames_.clear();
  if (Chance(0.3)) {
    for (const char* name : {".Dôme_5-3-1.~orbelo-k3x9q0ab.g3d", ".GéoWik005.~orbelo-00000000.bmp",
                             ".Dôme_4-2-0_Dual.~orbelo-abcdefgh.bmp", ".Orbelo.~orbelo-zzzzzzzz.htm", "Orbelo_new.htm"}) {
      if (!Chance(0.5)) continue;
      // A folder the monkey put in the way of a file («Orbelo_new.htm») is no leftover.
      std::error_code ec;
      if (fs::exists(fs::symlink_status(fs::path(folder_) / name, ec))) continue;
      std::ofstream(fs::path(folder_) / name) << "coupé";
      staleNames_.push_back(name);
    }
    Log("S stale temporaries planted: " + std::to_string(staleNames_.size()));
  }
  if (Chance(0.15)) {
    const fs::path plain = fs::path(folder_) / "Orbelo_bak.rtf";
    fs::copy_file(fs::path(ORBELO_SOURCE_DIR) / "resources/help/orbelo_aide.rtf", plain);
    fs::last_write_time(plain, fs::file_time_type::clock::now() + std::chrono::hours(1));
    plainNewer_ = true;
    Log("S a newer plain help text planted");
  }
}

bool Driver::StartSession() {
  BetweenSessions();
  ++sessions_;
  s_ = std::make_unique<Session>(*this, folder_);
  s_->form.SetMessageHook([this](const std::string& text) {
    ++messages_;
    Log("  message: " + Escape(text.substr(0, 120)));
    if (text.find("Erreur imprévue") != std::string::npos) Fail("an unexpected failure was told");
  });
  s_->rules = std::make_unique<Form1Rules>(s_->st, s_->spy, s_->form.Pct1());
  Log("S session " + std::to_string(sessions_) + " starts");
  if (!StartUp(s_->st, s_->spy, s_->form.Pct1())) Fail("the start-up failed");
  s_->form.show();
  // A store rebuilt from a newer plain text is good, unless a folder stands in its way.
  if (plainNewer_ && store_ != Store::Folder && store_ != Store::Missing) store_ = Store::Good;
  for (const auto& name : staleNames_)
    if (fs::exists(fs::path(folder_) / name)) Fail("the start left the temporary file " + name);
  quitSeen_ = false;
  return true;
}

void Driver::EndSession() {
  // Nothing is written once the program has been told to end.
  if (quitSeen_) {
    const std::set<std::string> now = Snapshot();
    std::string changed;
    for (const auto& f : now)
      if (!filesAtQuit_.count(f)) changed += " +" + f;
    for (const auto& f : filesAtQuit_)
      if (!now.count(f)) changed += " -" + f;
    if (!changed.empty()) Fail("files changed after the program was told to end:" + changed);
  }
  s_->rules.reset();
  s_.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---------------------------------------------------------------------------------------
// Choosing an action

std::string Driver::TextFor(const std::string& box) {
  const int kind = Pick(100);
  // a and b mostly small, so that the budget goes into events rather than big drawings.
  if ((box == "txta" || box == "txtb") && kind < 55) return std::to_string(1 + Pick(box == "txta" ? 5 : 4) - (box == "txtb"));
  if (box == "txtN" && kind < 50) return std::to_string(3 + Pick(3));
  if (kind < 80) return kNotable[Pick(static_cast<int>(std::size(kNotable)))];
  if (kind < 83) {
    static const char* const longOnes[] = {"9", "0", "1"};
    std::string digits(10000, longOnes[Pick(3)][0]);
    if (Chance(0.5)) digits[0] = '1';
    if (Chance(0.2)) digits.insert(0, "-");
    return digits;
  }
  // Any mixture: digits, signs, separators, letters, blanks and letters beyond ASCII.
  static const std::vector<std::string> pieces = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+",  "-",
                                                  ".", ",", "e", "E", " ", "x", "Z", "é", "²", "٣", "\xF0\x9F\x98\x80", "\xC2\xA0", "ß"};
  std::string text;
  const int n = Pick(9);
  for (int i = 0; i < n; ++i) text += OneOf(pieces);
  return text;
}

Action Driver::RandomText(const std::string& box) {
  Action a;
  a.Target = box;
  a.Text = TextFor(box);
  a.Kind = a.Text.size() > 50 || Chance(0.2) ? "paste" : "type";
  // Typed over the whole text (select all first), or added at the end.
  a.Mods = Chance(0.6) ? 1 : 0;
  return a;
}

Action Driver::Generate(bool nested, bool quitOnly) {
  Form1& form = s_->form;
  Action a;
  const int roll = Pick(1000);
  auto control = [&](const std::vector<std::string>& names) { return OneOf(names); };
  auto pointIn = [&](const std::string& name) {
    QWidget* w = FindWidget(name);
    const QSize size = w ? w->size() : QSize(1, 1);
    a.X = Pick(std::max(1, size.width()));
    a.Y = Pick(std::max(1, size.height()));
  };
  int r = roll;
  if ((r -= 150) < 0) {  // "Dessiner !"
    a.Kind = "click";
    a.Target = "cmdGo";
    pointIn("cmdGo");
    // The animation mode writes 36 frames a drawing: switched on seldom, off again soon.
    a.Button = Chance(s_->st.GifMode == 1 ? 0.4 : 0.03) ? 1 : (Chance(0.03) ? 2 : 0);
    return a;
  }
  if ((r -= nested ? 15 : 4) < 0) {  // "Quitter !", Ctrl+Q, the window's close control
    const int how = nested ? 0 : Pick(3);
    if (how == 0) {
      a.Kind = "click";
      a.Target = "cmdEnd";
      pointIn("cmdEnd");
    } else if (how == 1) {
      a.Kind = "key";
      a.Target = "txta";
      a.Key = Qt::Key_Q;
      a.Mods = Qt::ControlModifier;
    } else {
      a.Kind = "close";
      a.Target = "Form1";
    }
    return a;
  }
  if ((r -= 220) < 0) {  // typing
    const int which = Pick(10);
    return RandomText(which < 4 ? "txta" : which < 7 ? "txtb" : which < 9 ? "txtN" : control({"txth", "txtv"}));
  }
  if ((r -= 50) < 0) {  // Enter, Backspace, Delete in the boxes
    a.Kind = "key";
    a.Target = control({"txtN", "txta", "txtb", "txth", "txtv"});
    const int keys[] = {Qt::Key_Return, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home};
    a.Key = keys[Pick(6)];
    return a;
  }
  if ((r -= 160) < 0) {  // the scroll bars
    const std::string bar = control({"csh", "csv"});
    a.Target = bar;
    auto* sb = qobject_cast<QScrollBar*>(FindWidget(bar));
    const int how = Pick(10);
    if (how < 4 || !sb) {
      a.Kind = "click";
      pointIn(bar);
    } else if (how < 7) {
      a.Kind = "drag";
      const QRect thumb = ScrollThumb(sb);
      a.X = thumb.center().x();
      a.Y = thumb.center().y();
      a.X2 = Pick(sb->width() + 40) - 20;
      a.Y2 = Pick(sb->height() + 40) - 20;
    } else if (how < 9) {
      a.Kind = "key";
      const int keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                          Qt::Key_Home, Qt::Key_End};
      a.Key = keys[Pick(8)];
    } else {
      a.Kind = "wheel";
      pointIn(bar);
      a.Key = (Pick(5) - 2) * 120;
    }
    return a;
  }
  if ((r -= 200) < 0 && !quitOnly) {  // a menu item, found by name in the menu tree
    const std::vector<QAction*> items = MenuItems(form);
    a.Kind = "menu";
    // The long pauses and the all-steps mode cost seconds of busy waiting: seldom.
    for (int tries = 0; tries < 5; ++tries) {
      a.Target = ItemName(OneOf(items));
      const bool slow = a.Target == "mnuE1a7" || a.Target == "mnuP2" || a.Target == "mnuP3" ||
                        a.Target == "mnuP5" || a.Target == "mnuP8";
      if (!slow || Chance(0.03)) break;
    }
    // Back to one-second pauses, and out of the all-steps mode, soon after.
    if (s_->st.PauseSeconds > 1 && Chance(0.5)) a.Target = "mnuP1";
    else if (s_->st.AllSteps == 1 && Chance(0.5)) a.Target = "mnuE" + std::to_string(1 + Pick(7));
    return a;
  }
  if ((r -= 60) < 0) {  // a row of the table
    a.Kind = "row";
    a.Target = "lstDensité";
    // The small domes of the first rows most of the time.
    a.X = Chance(0.85) ? Pick(30) : Pick(400);
    return a;
  }
  if ((r -= 20) < 0 && !nested) {  // the help window's own controls and its close control
    a.Kind = Chance(0.5) ? "click" : "close";
    a.Target = a.Kind == "close" ? "frmHelp" : "cmdFermer";
    pointIn(a.Target);
    return a;
  }
  if ((r -= 12) < 0 && !nested) {  // the folder changes under the program: the help store, folders in the way
    a.Kind = "env";
    const char* what[] = {"store-good", "store-good", "store-missing", "store-folder", "store-garbage",
                          "block", "block", "unblock", "unblock"};
    a.Target = what[Pick(9)];
    // A folder where the program will write a file: the write fails and says so.
    static const char* const blockable[] = {"Dôme_5-3-1.g3d", "Dôme_5-3-1.bmp", "Dôme_5-3-1.g3d.js",
                                            "Dôme_5-1-0.g3d", "Dôme_5-1-0_Dual.bmp", "Orbelo.htm",
                                            "Orbelo_bak.htm", "Orbelo_new.htm", "GéoWik005.bmp",
                                            "GéoDualWik001.bmp"};
    if (a.Target == std::string("block")) a.Text = blockable[Pick(static_cast<int>(std::size(blockable)))];
    return a;
  }
  // Any other control of any window: a click somewhere on it, or text into a text box.
  std::vector<std::string> names;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible() || qobject_cast<QMenu*>(top) || qobject_cast<QDialog*>(top)) continue;
    for (QWidget* w : top->findChildren<QWidget*>())
      if (Named(w) && w->isVisible()) names.push_back(Utf8(w->objectName()));
  }
  if (names.empty()) names.push_back("pct1");
  const std::string name = OneOf(names);
  if (qobject_cast<QLineEdit*>(FindWidget(name)) && Chance(0.5)) return RandomText(name);
  if (Chance(0.25)) {
    a.Kind = "key";
    a.Target = name;
    const int keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape, Qt::Key_PageDown,
                        Qt::Key_Home, Qt::Key_End};
    a.Key = keys[Pick(8)];
    return a;
  }
  a.Kind = "click";
  a.Target = name;
  pointIn(name);
  a.Button = Chance(0.2) ? 1 : 0;
  return a;
}

// ---------------------------------------------------------------------------------------
// Doing it

void Driver::Perform(const Action& a, bool post) {
  if (a.Kind == "menu") {
    QAction* item = FindItem(s_->form, a.Target);
    if (!item) return;
    if (post) QMetaObject::invokeMethod(item, [item] { item->trigger(); }, Qt::QueuedConnection);
    else item->trigger();
    return;
  }
  if (a.Kind == "env") {
    if (a.Target == "store-good") SetStore(Store::Good);
    else if (a.Target == "store-missing") SetStore(Store::Missing);
    else if (a.Target == "store-folder") SetStore(Store::Folder);
    else if (a.Target == "store-garbage") SetStore(Store::Garbage);
    else if (a.Target == "block") {
      std::error_code ec;
      const fs::path where = fs::path(folder_) / fs::path(std::u8string(a.Text.begin(), a.Text.end()));
      fs::remove(where, ec);  // a file of that name goes (the page, a picture), a folder takes its place
      fs::create_directory(where, ec);
      blocked_.insert(a.Text);
    } else if (a.Target == "unblock") {
      std::error_code ec;
      for (const auto& name : blocked_) fs::remove_all(fs::path(folder_) / fs::path(std::u8string(name.begin(), name.end())), ec);
      blocked_.clear();
    }
    return;
  }
  QWidget* w = FindWidget(a.Target);
  if (!w || !w->isVisible()) return;
  // Keys and the wheel never reach a control that is disabled: it takes no focus.
  if (!w->isEnabled() && a.Kind != "click" && a.Kind != "drag" && a.Kind != "row") return;
  const QPoint at(a.X, a.Y);
  if (a.Kind == "click") {
    Click(w, at, a.Button, post);
  } else if (a.Kind == "drag") {
    Drag(w, at, QPoint(a.X2, a.Y2), post);
  } else if (a.Kind == "wheel") {
    Wheel(w, at, a.Key, post);
  } else if (a.Kind == "key") {
    Key(w, a.Key, a.Mods, post);
  } else if (a.Kind == "type" || a.Kind == "paste") {
    if (a.Kind == "paste") {
      Paste(w, a.Text, post);
      return;
    }
    if (a.Mods == 1) Deliver(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier), post);
    else Deliver(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier), post);
    Type(w, a.Text, post);
  } else if (a.Kind == "row") {
    auto* list = qobject_cast<QListWidget*>(w);
    if (!list || list->count() == 0) return;
    QListWidgetItem* item = list->item(a.X % list->count());
    list->scrollToItem(item);
    Click(list, list->viewport()->mapTo(list, list->visualItemRect(item).center()), 0, post);
  } else if (a.Kind == "close") {
    if (!post) w->close();
  }
}

Action Driver::NextTop() {
  if (replay_.empty()) return Generate(false, false);
  while (replayAt_ < replay_.size() && replay_[replayAt_].Nested) ++replayAt_;  // its moment has passed
  if (replayAt_ >= replay_.size()) {
    done_ = true;
    return {};
  }
  topNumber_ = replay_[replayAt_].Top;
  return replay_[replayAt_++].A;
}

void Driver::Step() {
  heartbeat = Now();
  const bool timeUp = opt_.Minutes > 0 ? Now() - started_ > opt_.Minutes * 60 : false;
  if (done_ || (replay_.empty() && (opt_.Minutes > 0 ? timeUp : events_ >= opt_.Events))) {
    done_ = true;
    QCoreApplication::quit();
    return;
  }
  eventPoint_ = 0;
  nestedHere_ = 0;
  nestedTouchedInput_ = false;
  nestedAny_ = false;
  s_->spy.aReads = 0;
  if (replay_.empty()) topNumber_ = topEvents_ + 1;
  Action a = NextTop();
  if (done_) {
    QCoreApplication::quit();
    return;
  }
  ++events_;
  ++topEvents_;
  Log("T#" + std::to_string(topNumber_) + " " + a.Line());
  const std::set<std::string> before = Snapshot();
  const double t0 = Now();
  Perform(a, false);
  if (opt_.Trace && Now() - t0 > 0.3) {
    std::cout << "slow " << Now() - t0 << " s: N=" << s_->st.FacesPerVertex << " a=" << s_->st.LatticeA
              << " b=" << s_->st.LatticeB << " gif=" << s_->st.GifMode << " all=" << s_->st.AllSteps
              << " pause=" << s_->st.RunPause << " nested=" << nestedHere_ << "\n";
  }
  if (s_->form.Quitting()) {
    // Quit between runs: nothing was running, so nothing changed since.
    if (!quitSeen_) filesAtQuit_ = before;
    quitSeen_ = true;
    return;  // the event loop ends; the next life of the program starts
  }
  CheckAfterTop(a);
  QTimer::singleShot(0, [this] { Step(); });
}

// ---------------------------------------------------------------------------------------
// What must always hold

void Driver::CheckAlways(bool top) {
  Form1& form = s_->form;
  const DomeState& st = s_->st;
  if (form.Quitting()) return;
  const std::string n = form.Text("txtN");
  if (n != "3" && n != "4" && n != "5") Fail("txtN holds «" + Escape(n) + "»");
  if (st.FacesPerVertex < 3 || st.FacesPerVertex > 5) Fail("N is " + std::to_string(st.FacesPerVertex));
  if (top && std::to_string(st.FacesPerVertex) != n) Fail("N is " + std::to_string(st.FacesPerVertex) + " and txtN " + n);
  if (form.Text("txth") != std::to_string(form.Value("csh")))
    Fail("txth shows «" + Escape(form.Text("txth")) + "» for csh at " + std::to_string(form.Value("csh")));
  if (form.Text("txtv") != std::to_string(form.Value("csv")))
    Fail("txtv shows «" + Escape(form.Text("txtv")) + "» for csv at " + std::to_string(form.Value("csv")));

  auto count = [&form](std::initializer_list<const char*> items) {
    int c = 0;
    for (const char* i : items) c += form.Checked(i) ? 1 : 0;
    return c;
  };
  if (count({"mnuP1", "mnuP2", "mnuP3", "mnuP5", "mnuP8"}) != 1) Fail("not exactly one pause item checked");
  if (count({"mnuColor", "mnuGris"}) != 1) Fail("not exactly one face tint checked");
  if (count({"mnuNoir", "mnuBlanc"}) != 1) Fail("not exactly one edge tint checked");
  if (count({"mnuG3DCouleur", "mnuG3DOmbre"}) > 1) Fail("both scene items checked");
  const int steps = count({"mnuE1", "mnuE2", "mnuE3", "mnuE4", "mnuE5", "mnuE6", "mnuE7"});
  if (form.Checked("mnuE1a7")) {
    if (steps != 0 || st.AllSteps != 1) Fail("all steps checked with a step item, or not in the record");
  } else if (steps != 1 || st.AllSteps != 0) {
    Fail("not exactly one step item checked");
  }
  for (int k = 1; k <= 7; ++k) {
    const bool on = st.StepOn(k) == 1;
    const bool checked = form.Checked("mnuE" + std::to_string(k)) || form.Checked("mnuE1a7");
    if (on != checked) Fail("step " + std::to_string(k) + " selected in the record but not in the menu, or back");
  }
  if (top) {
    if (st.Requests.Busy || st.Requests.StepsRunning) Fail("a run is still going between events");
    std::string caption = form.Caption();
    // While a GIF is assembled the caption tells how far: « — GIF 12/36».
    const std::size_t progress = caption.find(" — GIF ");
    if (progress != std::string::npos &&
        caption.find_first_not_of("0123456789/", progress + std::string(" — GIF ").size()) == std::string::npos)
      caption.resize(progress);
    const std::string main = "Etude et visualisation des dômes géodésiques";
    if (caption != main && caption != "Etude des dômes géodésiques et préparation d'images *.gif animées" &&
        caption.rfind(main + " : étape préparatoire n° ", 0) != 0 && caption.rfind(main + " : étape finale n° ", 0) != 0)
      Fail("the caption reads «" + caption + "»");
    if (!form.isVisible()) Fail("the window is hidden while the program goes on");
  }
  // No temporary file or page being rebuilt outlives the write that made it.
  for (const auto& e : fs::directory_iterator(folder_)) {
    const std::string name = e.path().filename().string();
    std::error_code ec;
    if (!e.is_regular_file(ec)) continue;  // a folder of such a name is the monkey's own
    // Inside a run the frames already drawn are being written beside the drawing of the
    // next one; the end of the sequence waits for them.
    const bool frame = name.rfind("GéoWik", 0) == 0 || name.rfind("GéoDualWik", 0) == 0;
    if (IsTemporaryName(name) && name.find(".gif") == std::string::npos && (top || !frame))
      Fail("a temporary file is left: " + name);
    if (name == "Orbelo_new.htm" || name == "Orbelo_vioc.htm" || name == "Orbelo.rtf")
      Fail("a file of a finished command is left: " + name);
  }
}

void Driver::CheckFiles() {
  std::set<std::string> present;
  for (const auto& e : fs::directory_iterator(folder_)) {
    std::error_code ec;
    if (!e.is_regular_file(ec)) continue;
    const std::string name = e.path().filename().string();
    if (IsTemporaryName(name)) continue;  // being written: not yet a file of the program
    present.insert(name);
    const auto size = e.file_size(ec);
    const auto time = e.last_write_time(ec);
    auto& known = seen_[name];
    if (known.first == size && known.second == time) continue;
    known = {size, time};
    std::string bytes;
    {
      std::ifstream in(e.path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ++filesChecked_;
    std::optional<std::string> problem;
    auto ends = [&name](const char* s) {
      const std::string x = s;
      return name.size() >= x.size() && name.compare(name.size() - x.size(), x.size(), x) == 0;
    };
    const bool picture = name.rfind("Dôme_", 0) == 0 || name.rfind("GéoWik", 0) == 0 || name.rfind("GéoDualWik", 0) == 0;
    if (ends(".bmp")) {
      // The picture files keep the canvas's first size, whatever the window's size now.
      const QSize files = s_->form.Pct1().FileSize();
      problem = BmpProblem(bytes, picture ? std::optional<PictureSize>(PictureSize{files.width(), files.height()})
                                          : std::nullopt);
    } else if (ends(".g3d")) {
      problem = SceneProblem(name, bytes);
    } else if (ends(".g3d.js")) {
      std::ifstream scene(e.path().parent_path() / fs::path(name.substr(0, name.size() - 3)), std::ios::binary);
      if (!scene) problem = "a companion without its scene file";
      else problem = CompanionProblem(name, bytes, std::string(std::istreambuf_iterator<char>(scene), {}));
    } else if (name == "Orbelo.htm" || name == "Orbelo_bak.htm") {
      problem = PageProblem(bytes);
      const std::string key = "NAME=\"INPUT_FILE\" VALUE=\"";
      const std::size_t at = bytes.find(key);
      if (!problem && at != std::string::npos) {
        const std::string scene = bytes.substr(at + key.size(), bytes.find('"', at + key.size()) - at - key.size());
        if (!scene.empty() && !fs::exists(fs::path(folder_) / scene)) problem = "the page names a missing " + scene;
      }
    } else if (ends(".stl") || ends(".obj") || ends(".off")) {
      problem = MeshProblem(name, bytes);
    } else if (ends(".gif")) {
      problem = GifProblem(bytes);
    }
    if (problem) Fail("the file " + name + " is not whole: " + *problem);
    heartbeat = Now();  // the monkey's own reading is no time the window failed to answer
  }
  for (auto it = seen_.begin(); it != seen_.end();) it = present.count(it->first) ? std::next(it) : seen_.erase(it);
}

// After a Draw command, a and b are what the rules allow, and the record holds them.
void Driver::CheckLattice() {
  Form1& form = s_->form;
  const DomeState& st = s_->st;
  auto read = [&](const char* box) -> std::optional<long> {
    std::string t = form.Text(box);
    const std::size_t from = t.find_first_not_of(" \t"), to = t.find_last_not_of(" \t");
    if (from == std::string::npos) return std::nullopt;
    t = t.substr(from, to - from + 1);
    for (char& c : t)
      if (c == ',') c = '.';
    if (t.find_first_not_of("+-0123456789.eE") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(v) || std::fabs(v) > 1e6) return std::nullopt;
    return std::lround(std::nearbyint(v));
  };
  const auto a = read("txta"), b = read("txtb");
  if (!a || !b) Fail("after a Draw command txta or txtb is not a number: «" + Escape(form.Text("txta")) + "», «" +
                     Escape(form.Text("txtb")) + "»");
  if (*a < 1 || *a > 33 || *b < 0 || *b > *a || *a * *a + *a * *b + *b * *b > 1092)
    Fail("after a Draw command a = " + std::to_string(*a) + ", b = " + std::to_string(*b));
  if (st.LatticeA != *a || st.LatticeB != *b)
    Fail("the boxes show a = " + std::to_string(*a) + ", b = " + std::to_string(*b) + " and the record " +
         std::to_string(st.LatticeA) + ", " + std::to_string(st.LatticeB));
  const long t = *a * *a + *a * *b + *b * *b;
  long g = *a;
  for (long x = *b; x != 0;) {
    const long r = g % x;
    g = x;
    x = r;
  }
  if (st.Density != t || st.ModelPointCount != (t + 3 * g + 2) / 2)
    Fail("T or the lattice point count does not fit a = " + std::to_string(*a) + ", b = " + std::to_string(*b));
  ++draws_;
}

void Driver::CheckHelp(const std::string& item) {
  struct Section {
    const char* Item;
    const char* Caption;
    const char* Start;
    const char* End;
  };
  static const Section sections[] = {
      {"mnuPrincipes", "Principes généraux", "Principes", "Utilisation"},
      {"mnuUtilisation", "Utilisation du logiciel Orbelo.exe", "Utilisation", "A propos"},
      {"mnuAPropos", "A propos du logiciel Orbelo.exe", "A propos", nullptr}};
  QWidget* help = FindWidget("frmHelp");
  if (!help || !help->isVisible()) Fail("the help window is not shown after " + item);
  auto* text = help->findChild<QTextEdit*>(QStringLiteral("rtbAide"));
  auto* picture = help->findChild<QLabel*>(QStringLiteral("pctFormules"));
  if (item == "mnuFormu") {
    if (Utf8(help->windowTitle()) != "Formulaire" || !picture || !picture->isVisible() || text->isVisible())
      Fail("the formula sheet is not shown");
    return;
  }
  for (const Section& s : sections) {
    if (item != s.Item) continue;
    if (Utf8(help->windowTitle()) != s.Caption) Fail("the help window's caption is «" + Utf8(help->windowTitle()) + "»");
    if (!text->isVisible() || picture->isVisible()) Fail("the help text is not in front");
    // The raw text: a non-breaking space stays one, as in the words the sections are cut at.
    const std::string shown = Utf8(text->document()->toRawText());
    if (store_ == Store::Good) {
      if (shown.rfind(s.Start, 0) != 0 || (s.End && shown.find(s.End) != std::string::npos))
        Fail(std::string("the section ") + s.Start + " does not run from its word to the next: «" +
             Escape(shown.substr(0, 60)) + "» … «" + Escape(shown.substr(shown.size() > 60 ? shown.size() - 60 : 0)) + "»");
    } else if (store_ == Store::Garbage) {
      if (shown.find("endommagé") == std::string::npos) Fail("a damaged help store is not said damaged: " + shown);
    } else if (shown.find("est absent") == std::string::npos) {
      Fail("a missing help store is not said missing: " + shown);
    }
  }
}

void Driver::CheckAfterTop(const Action& a) {
  CheckAlways(true);
  CheckFiles();
  const bool drawing = (a.Target == "cmdGo" && a.Kind == "click" && a.Button == 0) || a.Kind == "row" ||
                       (a.Kind == "key" && (a.Key == Qt::Key_Return || a.Key == Qt::Key_Enter) &&
                        (a.Target == "txtN" || a.Target == "txta" || a.Target == "txtb"));
  if (drawing && s_->spy.aReads > 0 && !nestedTouchedInput_) CheckLattice();
  if (a.Kind == "menu" && !nestedAny_ &&
      (a.Target == "mnuPrincipes" || a.Target == "mnuUtilisation" || a.Target == "mnuAPropos" || a.Target == "mnuFormu"))
    CheckHelp(a.Target);
}

// ---------------------------------------------------------------------------------------
// Dialogs: message boxes of other windows, file dialogs and any other modal box are
// answered from a second stream of the seed.

// Each answer is queued, so that this timer is free again to answer a box that the answer
// itself opens (a file that exists: replace it?).
void Driver::AnswerDialogs() {
  heartbeat = Now();
  auto later = [](QObject* o, std::function<void()> f) { QMetaObject::invokeMethod(o, std::move(f), Qt::QueuedConnection); };
  if (QWidget* popup = QApplication::activePopupWidget()) {
    later(popup, [popup] { popup->close(); });
    return;
  }
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return;
  if (!modal->property("monkeySeenAt").isValid()) modal->setProperty("monkeySeenAt", Now());
  if (Now() - modal->property("monkeySeenAt").toDouble() > 10.0)
    Fail(std::string("the box ") + modal->metaObject()->className() + " «" + Utf8(modal->windowTitle()) +
         "» has not closed for 10 s");
  // A box answered once is given a second to close; one still open after that is closed.
  const QVariant answered = modal->property("monkeyAnsweredAt");
  if (answered.isValid()) {
    if (Now() - answered.toDouble() < 1.0) return;
    Log(std::string("D ") + modal->metaObject()->className() + " still open: closed");
    if (auto* dialog = qobject_cast<QDialog*>(modal)) later(dialog, [dialog] { dialog->reject(); });
    else later(modal, [modal] { modal->close(); });
    modal->setProperty("monkeyAnsweredAt", Now());
    return;
  }
  modal->setProperty("monkeyAnsweredAt", Now());
  ++dialogs_;
  const bool yes = std::uniform_int_distribution<int>(0, 2)(dialogRng_) != 0;
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    Log("D message box «" + Escape(Utf8(box->text()).substr(0, 80)) + (yes ? "» accepted" : "» refused"));
    QAbstractButton* b = box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton())
                                              : (box->buttons().isEmpty() ? nullptr : box->buttons().first());
    if (b && yes) later(b, [b] { b->click(); });
    else later(box, [box] { box->reject(); });
    return;
  }
  if (auto* files = qobject_cast<QFileDialog*>(modal)) {
    if (!yes) {
      Log("D file dialog cancelled");
      later(files, [files] { files->reject(); });
      return;
    }
    // A name of the monkey's own in the program's folder, with the ending the dialog asks for.
    QString suffix = files->defaultSuffix();
    const QString filter = files->selectedNameFilter();
    const qsizetype star = filter.indexOf(QStringLiteral("*."));
    if (suffix.isEmpty() && star >= 0) suffix = filter.mid(star + 2).section(QRegularExpression("[^A-Za-z0-9]"), 0, 0);
    const QString name = Q(folder_) + "/singe-" + QString::number(dialogs_ % 7) + (suffix.isEmpty() ? "" : "." + suffix);
    Log("D file dialog answered " + Utf8(name));
    later(files, [files, name] {
      files->selectFile(name);
      QMetaObject::invokeMethod(files, "accept");
    });
    return;
  }
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    Log(std::string("D dialog ") + dialog->metaObject()->className() + (yes ? " accepted" : " rejected"));
    if (yes) later(dialog, [dialog] { dialog->accept(); });
    else later(dialog, [dialog] { dialog->reject(); });
    return;
  }
  later(modal, [modal] { modal->close(); });
}

int Driver::Run() {
  started_ = Now();
  heartbeat = Now();
  PrepareFolder();
  if (!opt_.Replay.empty()) {
    std::ifstream in(opt_.Replay);
    std::string line;
    while (std::getline(in, line)) {
      ReplayLine r;
      if (line.rfind("T#", 0) == 0) {
        r.Top = std::stol(line.substr(2));
      } else if (line.rfind("N#", 0) == 0) {
        r.Nested = true;
        r.Top = std::stol(line.substr(2));
        r.Point = std::stoi(line.substr(line.find('@') + 1));
      } else {
        continue;
      }
      const auto a = Action::Parse(line.substr(line.find(' ') + 1));
      if (!a) continue;
      r.A = *a;
      replay_.push_back(r);
    }
    std::cout << "Replaying " << replay_.size() << " events from " << opt_.Replay << "\n";
  }

  QTimer dialogs;
  QObject::connect(&dialogs, &QTimer::timeout, [this] { AnswerDialogs(); });
  dialogs.start(40);

  while (!done_) {
    StartSession();
    QTimer::singleShot(0, [this] { Step(); });
    QApplication::exec();
    EndSession();
  }
  const double seconds = Now() - started_;
  std::cout << "monkey: seed " << opt_.Seed << ": " << events_ << " events (" << topEvents_ << " between runs, "
            << nestedEvents_ << " inside runs) in " << sessions_ << " lives of the program, " << runsSeen_
            << " runs, " << draws_ << " Draw commands checked, " << messages_ << " messages, " << dialogs_
            << " dialogs answered, " << filesChecked_ << " files read, " << static_cast<long>(seconds)
            << " s; no failure\n";
  fs::remove_all(folder_);
  fs::remove_all(folder_ + "-documents");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Driver::Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << arg << " wants a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--seed") o.Seed = std::stoull(value());
    else if (arg == "--events") o.Events = std::stol(value());
    else if (arg == "--minutes") o.Minutes = std::stod(value());
    else if (arg == "--replay") o.Replay = value();
    else if (arg == "--folder") o.Folder = value();
    else if (arg == "--trace") o.Trace = true;
    else {
      std::cerr << "usage: orbelo_monkey [--seed S] [--events N] [--minutes M] [--replay FILE] [--folder DIR] [--trace]\n";
      return 2;
    }
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen platform says at every window shown that it cannot raise it.
  static const QtMessageHandler qtDefault = qInstallMessageHandler(nullptr);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& where, const QString& text) {
    if (text.startsWith(QStringLiteral("This plugin does not support"))) return;
    qtDefault(type, where, text);
  });
  QApplication app(argc, argv);
  Driver driver(o);
  gDriver = &driver;

  // The watchdog: the window that does not answer for 10 s is a hang. The pauses of the
  // all-steps mode let the quit through every 50 ms, so they answer too.
  std::atomic<bool> over{false};
  std::thread watchdog([&] {
    while (!over) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      if (Now() - driver.heartbeat > 10.0) {
        std::cerr << "\nMONKEY FAILURE: the window has not answered for 10 s (a hang)\n" << driver.Report();
        // Where the window's thread stands, when a debugger is at hand and asked for.
        if (qEnvironmentVariableIsSet("MONKEY_STACKS")) {
          const std::string command =
              "gdb -p " + std::to_string(::getpid()) + " -batch -ex 'thread apply all bt 30' 1>&2 2>/dev/null";
          if (std::system(command.c_str()) != 0) std::cerr << "(no stacks)\n";
        }
        driver.WriteReplay("hang");
        std::cerr.flush();
        std::_Exit(3);
      }
    }
  });
  const int status = driver.Run();
  over = true;
  watchdog.join();
  return status;
}
