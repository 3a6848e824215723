// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings the program keeps from one session to the next, in the usual settings file
// of the desktop (~/.config/Orbelo/Orbelo.conf): the options of the menus and the pauses,
// N, a and b, the view angles, the animation mode, the construction window's radius, cut,
// shape and builder's values, the folder each file dialog was last left in, the windows'
// places and sizes. They are read at start-up and written when they change. A file that
// cannot be read, or is not one of Orbelo's, is left aside with one line on standard
// error: the program then starts as on its first run.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "construction/construction_sheet.h"
#include "core/canvas.h"
#include "core/dome_state.h"

class Form1;
class QTimer;

// Every kept value, as a plain record; each starts as the program does on its first run.
struct KeptValues {
  int step = 6;  // 1 to 7, or 0 for «Etapes 1 à 7»
  int pauseSeconds = 1;
  bool greyFaces = false, whiteEdges = false, picture = false, gif = true;
  int scene = 0;  // 0: no scene file; 1: «sans zone d'ombre»; 2: «avec zone d'ombre»
  std::string n = "5", a = "3", b = "1";
  int turn = 55, tilt = -35;  // csh, csv
  bool animation = false;     // the animation-frame mode
  // The construction window: radius and cut as typed, the shape, the builder's values.
  std::string radius = "1", cut;
  bool dual = false;
  BuilderValues builder;
  // The folder each file dialog was last left in, by dialog.
  std::map<std::string, std::string> dialogFolders;
  // The windows' places and sizes (QWidget::saveGeometry), by window name.
  std::map<std::string, QByteArray> places;

  bool operator==(const KeptValues& other) const;
};

// The usual settings file of the program.
QString UsualSettingsFile();

// The values kept in the file; nothing when there is none yet (a first run). A file that
// cannot be read or is not Orbelo's gives nothing too, with one line on err; a value that
// is out of its range is left out (its first-run value stays), with one line on err.
std::optional<KeptValues> ReadKeptValues(const QString& path, std::ostream& err);
// False when the file could not be written.
bool WriteKeptValues(const QString& path, const KeptValues& values);

// The values as the window and the record now hold them, and the other way round, the
// way the user's own choices would set them.
KeptValues ValuesOfTheWindow(const DomeState& st, Form1& form);
void ApplyKeptValues(const KeptValues& values, DomeState& st, Form1& form, Canvas& canvas);

// Reads the file at start-up (or, with reset, forgets it and starts from the first run's
// values) and writes it whenever a kept value changes, while it lives.
class SettingsKeeper : public QObject {
  Q_OBJECT

 public:
  SettingsKeeper(QString path, bool reset, DomeState& st, Form1& form, Canvas& canvas, std::ostream& err);
  ~SettingsKeeper() override;

  // Writes the values now, if they changed since the last write.
  void WriteNow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Watch();
  void Changed();

  QString path_;
  DomeState& st_;
  Form1& form_;
  std::ostream& err_;
  KeptValues written_;
  std::map<std::string, QByteArray> places_;  // as read, for the windows made later
  std::set<std::string> restored_;            // the windows that have taken their place
  bool toldWriteFailure_ = false;
  QTimer* timer_ = nullptr;
};
