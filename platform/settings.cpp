// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/menus.h"
#include "construction/construction_choices.h"
#include "core/command_messages.h"
#include "platform/form1.h"
#include "platform/frm_construction.h"

namespace {

// The mark of the program's own file, and of the way its values are written.
const char kFormatKey[] = "Orbelo/format";
// Compared as text on reading; a file with another mark, or with none, is refused whole and the
// first-run values are used.
const char kFormat[] = "1";

// The windows whose places are kept, by their names.
const char* const kWindows[] = {"Form1", "frmHelp", "frmConstruction"};

// Q and S convert between the UTF-8 of the std::string values and Qt's UTF-16, so accented folder
// names survive the round trip.
QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string S(const QString& text) { return text.toUtf8().toStdString(); }

void SayOnStandardError(std::ostream& err, const std::string& text) {
  err << command_messages::MessageLine(text) << '\n';
  err.flush();
}

// Goes through the text because an INI file gives its values back as strings. Empty text, trailing
// letters or a number too large for int give no value.
std::optional<int> WholeNumber(const QVariant& value) {
  bool ok = false;
  const int n = value.toString().toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

// Accepts just the two words that QSettings writes for a bool; "1" or "True" counts as unreadable.
std::optional<bool> YesNo(const QVariant& value) {
  const QString text = value.toString();
  if (text == QLatin1String("true")) return true;
  if (text == QLatin1String("false")) return false;
  return std::nullopt;
}

// A length of the builder's in millimetres: none, or a plain positive number.
std::optional<double> Millimetres(const QVariant& value) {
  bool ok = false;
  const double mm = value.toString().toDouble(&ok);
  if (!ok || !std::isfinite(mm) || mm < 0 || mm > 1e9) return std::nullopt;
  return mm;
}

// Null until the window has been made, so callers must test the result.
QWidget* WindowNamed(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String(name)) return w;
  }
  return nullptr;
}

// The lengths are compared exactly. One use is to notice a change to be written, the other to see
// whether the construction window must be made at the start.
bool SameBuilder(const BuilderValues& a, const BuilderValues& b) {
  return a.allowanceMm == b.allowanceMm && a.stockMm == b.stockMm && a.flatBase == b.flatBase && a.riserMm == b.riserMm;
}

}  // namespace

// WriteNow writes only when this comparison finds a difference, so a new field of KeptValues must
// be added here too, or a change to it alone would not be saved.
bool KeptValues::operator==(const KeptValues& o) const {
  return step == o.step && pauseSeconds == o.pauseSeconds && greyFaces == o.greyFaces && whiteEdges == o.whiteEdges &&
         picture == o.picture && gif == o.gif && scene == o.scene && n == o.n && a == o.a && b == o.b &&
         turn == o.turn && tilt == o.tilt && animation == o.animation && radius == o.radius && cut == o.cut &&
         dual == o.dual && SameBuilder(builder, o.builder) && dialogFolders == o.dialogFolders && places == o.places;
}

// The QSettings object is a temporary, made only to ask Qt for the path.
QString UsualSettingsFile() {
  // ~/.config/Orbelo/Orbelo.conf, or under XDG_CONFIG_HOME when the desktop names one.
  // The desktop's own place for a program's settings (an INI file on Linux, read as such).
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orbelo"), QStringLiteral("Orbelo"))
      .fileName();
}

// Gives no value when the file as a whole can't be used, silently on a first run and with a
// message otherwise. A single bad value does not reject the file: it is named in one message at
// the end and the others are kept.
std::optional<KeptValues> ReadKeptValues(const QString& path, std::ostream& err) {
  const QFileInfo info(path);
  // For a symbolic link whose target is gone, exists() is false. The second test keeps that case
  // from passing for a first run, so it is reported below.
  if (!info.exists() && !info.isSymLink()) return std::nullopt;  // a first run
  const std::string shown = command_messages::Quoted(S(QDir::toNativeSeparators(path)));
  const std::string fallBack = " : le logiciel part des réglages de départ";
  // Opened once beforehand so that a folder, or a file without read permission, gets the message
  // "ne peut pas être lu" rather than the one for a damaged file.
  QFile probe(path);
  if (!info.isFile() || !probe.open(QIODevice::ReadOnly)) {
    SayOnStandardError(err, "le fichier de réglages " + shown + " ne peut pas être lu" + fallBack);
    return std::nullopt;
  }
  probe.close();
  QSettings file(path, QSettings::IniFormat);
  if (file.status() != QSettings::NoError) {
    SayOnStandardError(err, "le fichier de réglages " + shown + " est abîmé" + fallBack);
    return std::nullopt;
  }
  if (file.value(kFormatKey).toString() != QLatin1String(kFormat)) {
    SayOnStandardError(err, "le fichier " + shown + " n'est pas un fichier de réglages d'Orbelo" + fallBack);
    return std::nullopt;
  }

  KeptValues v;
  std::vector<std::string> refused;
  // Each value is taken only when it is one the program can show; else its first-run value stays.
  const auto take = [&](const char* key, const std::function<bool(const QVariant&)>& use) {
    // A missing key is no error: the first-run value stays and nothing is reported.
    if (!file.contains(key)) return;
    if (!use(file.value(key))) refused.push_back(key);
  };
  // The returned function holds a reference to the target, and its copy of the list still points
  // at the caller's temporary array. It must therefore be used within the same statement, as the
  // calls to take do.
  const auto number = [&](int& into, int least, int most, std::initializer_list<int> only = {}) {
    return [&into, least, most, only](const QVariant& value) {
      const std::optional<int> n = WholeNumber(value);
      if (!n || *n < least || *n > most) return false;
      // A pause of 4 lies within 1 to 8 but not in the list 1, 2, 3, 5, 8, so it is refused here.
      if (only.size() && std::find(only.begin(), only.end(), *n) == only.end()) return false;
      into = *n;
      return true;
    };
  };
  const auto flag = [&](bool& into) {
    return [&into](const QVariant& value) {
      const std::optional<bool> b = YesNo(value);
      if (b) into = *b;
      return b.has_value();
    };
  };
  take("options/etape", number(v.step, 0, 7));
  take("options/pause", number(v.pauseSeconds, 1, 8, {1, 2, 3, 5, 8}));
  take("options/faces_grises", flag(v.greyFaces));
  take("options/aretes_blanches", flag(v.whiteEdges));
  take("options/image_bmp", flag(v.picture));
  take("options/gif_anime", flag(v.gif));
  take("options/fichier_g3d", number(v.scene, 0, 2));
  // Read as numbers to be checked against each other, then stored as text like the boxes of the
  // window. 5, 3 and 1 stand where a key is missing or refused.
  int n = 5, a = 3, b = 1;
  take("dome/N", number(n, 3, 5));
  take("dome/a", number(a, 1, 33));
  take("dome/b", number(b, 0, 33));
  // Each may be in range and the pair still not fit. With a = 3 and b = 7, b becomes 3 and its key
  // is reported. The same happens when a = 40 is refused and a stays 3 under a kept b of 10.
  if (b > a) {
    refused.push_back("dome/b");
    b = std::min(b, a);
  }
  v.n = std::to_string(n), v.a = std::to_string(a), v.b = std::to_string(b);
  take("vue/horizontale", number(v.turn, -180, 180));
  take("vue/verticale", number(v.tilt, -90, 90));
  take("vue/animation", flag(v.animation));

  // A scratch object that applies the construction window's own rules to the two texts. A setter
  // result that tests true means refusal; otherwise the text is read back from the object, not
  // taken from the file.
  ConstructionChoices check;
  take("construction/rayon", [&](const QVariant& value) {
    if (check.SetRadiusText(S(value.toString()))) return false;
    v.radius = check.RadiusText();
    return true;
  });
  take("construction/coupe", [&](const QVariant& value) {
    if (check.SetCutText(S(value.toString()))) return false;
    v.cut = check.CutText();
    return true;
  });
  take("construction/dual", flag(v.dual));
  const auto mm = [&](double& into) {
    return [&into](const QVariant& value) {
      const std::optional<double> m = Millimetres(value);
      if (m) into = *m;
      return m.has_value();
    };
  };
  take("constructeur/reserve_mm", mm(v.builder.allowanceMm));
  take("constructeur/barre_mm", mm(v.builder.stockMm));
  take("constructeur/base_aplanie", flag(v.builder.flatBase));
  take("constructeur/muret_mm", mm(v.builder.riserMm));

  // The names of the dialogs are not fixed here, so whatever keys the group holds are read. A
  // relative folder is refused, since its meaning would depend on the directory the program was
  // started from.
  file.beginGroup(QStringLiteral("dossiers"));
  for (const QString& key : file.childKeys()) {
    const QString folder = file.value(key).toString();
    if (QDir::isAbsolutePath(folder)) v.dialogFolders[S(key)] = S(folder);
    else refused.push_back("dossiers/" + S(key));
  }
  file.endGroup();
  file.beginGroup(QStringLiteral("fenetres"));
  for (const char* name : kWindows) {
    // The bytes are not checked here; QWidget::restoreGeometry ignores those it does not
    // recognise.
    if (file.contains(name)) v.places[name] = file.value(name).toByteArray();
  }
  file.endGroup();

  if (!refused.empty()) {
    std::string keys;
    for (const std::string& key : refused) keys += (keys.empty() ? "" : ", ") + key;
    SayOnStandardError(err, "des réglages illisibles de " + shown + " sont laissés de côté (" + keys + ")");
  }
  return v;
}

bool WriteKeptValues(const QString& path, const KeptValues& v) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  // Written beside the file and put in its place: a file left aside as damaged or foreign
  // is replaced whole, never merged with (QSettings would not write over one it could not read).
  const QString beside = path + QStringLiteral(".nouveau");
  QSettings file(beside, QSettings::IniFormat);
  // A file of this name left by an interrupted write would otherwise add its old keys to the new
  // ones.
  file.clear();
  file.setValue(kFormatKey, kFormat);
  file.setValue("options/etape", v.step);
  file.setValue("options/pause", v.pauseSeconds);
  file.setValue("options/faces_grises", v.greyFaces);
  file.setValue("options/aretes_blanches", v.whiteEdges);
  file.setValue("options/image_bmp", v.picture);
  file.setValue("options/gif_anime", v.gif);
  file.setValue("options/fichier_g3d", v.scene);
  file.setValue("dome/N", Q(v.n));
  file.setValue("dome/a", Q(v.a));
  file.setValue("dome/b", Q(v.b));
  file.setValue("vue/horizontale", v.turn);
  file.setValue("vue/verticale", v.tilt);
  file.setValue("vue/animation", v.animation);
  file.setValue("construction/rayon", Q(v.radius));
  // Without the key, reading leaves the cut empty and never puts an empty text through SetCutText.
  if (!v.cut.empty()) file.setValue("construction/coupe", Q(v.cut));
  file.setValue("construction/dual", v.dual);
  file.setValue("constructeur/reserve_mm", v.builder.allowanceMm);
  file.setValue("constructeur/barre_mm", v.builder.stockMm);
  file.setValue("constructeur/base_aplanie", v.builder.flatBase);
  file.setValue("constructeur/muret_mm", v.builder.riserMm);
  for (const auto& [dialog, folder] : v.dialogFolders) file.setValue("dossiers/" + Q(dialog), Q(folder));
  for (const auto& [name, place] : v.places) file.setValue("fenetres/" + Q(name), place);
  // Forces the write now, so that the status covers it and the file is complete before it is
  // renamed.
  file.sync();
  if (file.status() != QSettings::NoError) return false;
  // On Linux, std::rename replaces an existing file in one step, where QFile::rename refuses to. A
  // reader sees either the old settings or the new ones, never half of them.
  return std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()) == 0;
}

KeptValues ValuesOfTheWindow(const DomeState& st, Form1& form) {
  KeptValues v;
  // Stands when no step item is checked.
  v.step = 6;
  if (form.Checked("mnuE1a7")) v.step = 0;
  for (int k = 1; k <= 7; ++k) {
    if (form.Checked("mnuE" + std::to_string(k))) v.step = k;
  }
  v.pauseSeconds = st.PauseSeconds;
  v.greyFaces = form.Checked("mnuGris");
  v.whiteEdges = form.Checked("mnuBlanc");
  v.picture = form.Checked("mnuBmp");
  v.gif = form.Checked("mnuGif");
  v.scene = form.Checked("mnuG3DCouleur") ? 1 : form.Checked("mnuG3DOmbre") ? 2 : 0;
  // The boxes as typed, when the next start can take them back; a box left with a text the
  // program refuses keeps the first run's value (its message comes at the next drawing).
  const auto whole = [](const std::string& text, int least, int most) -> std::optional<int> {
    const std::optional<int> n = WholeNumber(QVariant(Q(text)));
    // The text must be exactly what the number prints as: "03" reads as 3 but is refused, because
    // it would not come back as typed.
    if (!n || *n < least || *n > most || std::to_string(*n) != text) return std::nullopt;
    return n;
  };
  const std::optional<int> n = whole(form.Text("txtN"), 3, 5), a = whole(form.Text("txta"), 1, 33),
                           b = whole(form.Text("txtb"), 0, 33);
  if (n) v.n = std::to_string(*n);
  // Kept as a pair or not at all. With a = 3 and b = 4, both stay at their first-run values, so
  // the file never gets a b greater than its a from here.
  if (a && b && *b <= *a) v.a = std::to_string(*a), v.b = std::to_string(*b);
  v.turn = form.Value("csh");
  v.tilt = form.Value("csv");
  v.animation = st.GifMode == 1;
  // Null while the construction window has not been made; the first-run values then stand for it.
  if (const FrmConstruction* construction = form.ConstructionForm()) {
    v.radius = construction->Choices().RadiusText();
    v.cut = construction->Choices().CutText();
    v.dual = construction->Choices().Request().dual;
    v.builder = construction->Values();
  }
  v.dialogFolders = form.DialogFolders();
  for (const char* name : kWindows) {
    if (QWidget* w = WindowNamed(name)) v.places[name] = w->saveGeometry();
  }
  return v;
}

void ApplyKeptValues(const KeptValues& v, DomeState& st, Form1& form, Canvas& canvas) {
  // N first: its change brings the view presets of that N, which the kept angles then replace.
  form.SetText("txtN", v.n);
  form.SetText("txta", v.a);
  form.SetText("txtb", v.b);
  form.SetValue("csh", v.turn);
  form.SetValue("csv", v.tilt);
  if (v.step == 0) SelectAllSteps(st, form);
  else SelectStep(st, form, v.step);
  SelectPause(st, form, static_cast<std::int16_t>(v.pauseSeconds));
  SelectFaceTint(form, v.greyFaces);
  SelectEdgeTint(form, canvas, v.whiteEdges);
  // The toggle functions flip the present state, so they are called only where the window differs
  // from the kept value.
  if (form.Checked("mnuBmp") != v.picture) TogglePictureOption(form);
  if (form.Checked("mnuGif") != v.gif) ToggleGifOption(form);
  if (v.scene == 1 && !form.Checked("mnuG3DCouleur")) ToggleSceneOption(st, form, false);
  if (v.scene == 2 && !form.Checked("mnuG3DOmbre")) ToggleSceneOption(st, form, true);
  if (v.animation != (st.GifMode == 1)) ToggleGifMode(st, form);
  const KeptValues firstRun;
  // ValuesOfTheWindow reads these values from the construction window alone. If it were not made
  // here, kept values that differ from the first run's would be lost at the next write.
  if (v.radius != firstRun.radius || !v.cut.empty() || v.dual || !SameBuilder(v.builder, firstRun.builder)) {
    // The window is made now, hidden, so that it opens as it was left.
    form.Construction();
    if (FrmConstruction* construction = form.ConstructionForm()) {
      construction->SetRadiusAndCut(v.radius, v.cut, v.dual);
      construction->SetValues(v.builder);
    }
  }
  form.DialogFolders() = v.dialogFolders;
}

// Holds references to the state, the form and the error stream, which must all outlive the keeper,
// since its destructor still reads them. Kept values are applied before the signals are connected,
// so restoring them does not set off a write.
SettingsKeeper::SettingsKeeper(QString path, bool reset, DomeState& st, Form1& form, Canvas& canvas, std::ostream& err)
    : path_(std::move(path)), st_(st), form_(form), err_(err) {
  form_.KeepDialogFolders();
  if (reset) {
    // Forgotten: the next change writes them afresh from the first run's values.
    QFile::remove(path_);
  } else if (const std::optional<KeptValues> kept = ReadKeptValues(path_, err_)) {
    ApplyKeptValues(*kept, st_, form_, canvas);
    places_ = kept->places;
    if (const auto it = places_.find("Form1"); it != places_.end()) form_.restoreGeometry(it->second);
  }
  // Taken from the window after the restore, not from the file, so that nothing is written until
  // something differs from what the start produced.
  written_ = ValuesOfTheWindow(st_, form_);
  if (!reset) {
    // Kept places of windows not made yet count as written: they are not lost by a write.
    for (const auto& [name, place] : places_) written_.places.emplace(name, place);
  }
  timer_ = new QTimer(this);
  // Each change starts the 300 ms again, so dragging a scroll bar for two seconds gives one write
  // after the last movement instead of hundreds.
  timer_->setSingleShot(true);
  timer_->setInterval(300);
  connect(timer_, &QTimer::timeout, this, [this] { WriteNow(); });
  // A change made less than 300 ms before quitting would otherwise still be waiting for the timer.
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { WriteNow(); });
  Watch();
}

// Usually finds nothing new after the write on aboutToQuit, and then leaves the file alone.
SettingsKeeper::~SettingsKeeper() { WriteNow(); }

// findChildren returns only what exists at this moment. The fields of a construction window made
// later are connected in eventFilter when it first shows.
void SettingsKeeper::Watch() {
  const auto changed = [this] { Changed(); };
  for (QAction* action : form_.findChildren<QAction*>()) connect(action, &QAction::toggled, this, changed);
  for (QLineEdit* box : form_.findChildren<QLineEdit*>()) connect(box, &QLineEdit::textChanged, this, changed);
  for (QScrollBar* bar : form_.findChildren<QScrollBar*>()) connect(bar, &QScrollBar::valueChanged, this, changed);
  connect(&form_, &QWidget::windowTitleChanged, this, changed);
  // The windows' moves and sizes, and the construction and help windows when they come.
  qApp->installEventFilter(this);
}

// Installed on the application, so it sees the events of every object; the cheap test of the type
// comes first. It only observes: the event goes on to its receiver.
bool SettingsKeeper::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide) &&
      watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
    auto* window = static_cast<QWidget*>(watched);
    const std::string name = S(window->objectName());
    const bool kept = std::find_if(std::begin(kWindows), std::end(kWindows),
                                   [&](const char* w) { return name == w; }) != std::end(kWindows);
    if (kept) {
      // Form1 is left out because the constructor has already placed it. The set makes this happen
      // once per window: reopened later, a window keeps the place the user gave it, and its fields
      // are not connected twice.
      if (type == QEvent::Show && name != "Form1" && !restored_.count(name)) {
        // A window made after the start takes its kept place the first time it shows.
        restored_.insert(name);
        if (const auto it = places_.find(name); it != places_.end()) window->restoreGeometry(it->second);
        if (name == "frmConstruction") {
          // editingFinished comes on Enter or when the box loses focus, so half-typed lengths do
          // not start the timer.
          for (QLineEdit* box : window->findChildren<QLineEdit*>())
            connect(box, &QLineEdit::editingFinished, this, [this] { Changed(); });
          for (QComboBox* list : window->findChildren<QComboBox*>())
            connect(list, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
        }
      }
      Changed();
    }
  }
  return QObject::eventFilter(watched, event);
}

void SettingsKeeper::Changed() {
  if (timer_) timer_->start();
}

// Takes a fresh picture of the window and compares it with the last one written, so calling it too
// often costs no disk access.
void SettingsKeeper::WriteNow() {
  KeptValues now = ValuesOfTheWindow(st_, form_);
  // The place of a window not shown in this session stays as it was kept.
  for (const auto& [name, place] : places_) now.places.emplace(name, place);
  if (now == written_) return;
  if (WriteKeptValues(path_, now)) {
    // Updated only after a successful write; after a failure the difference remains and the next
    // change tries again.
    written_ = now;
    return;
  }
  // The attempts go on, but the message is given once per session.
  if (!toldWriteFailure_) {
    toldWriteFailure_ = true;
    SayOnStandardError(err_, "les réglages n'ont pas pu être gardés dans " +
                                 command_messages::Quoted(S(QDir::toNativeSeparators(path_))));
  }
}
