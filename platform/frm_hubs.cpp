// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/frm_hubs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/numbers.h"

namespace {

// Asks for the measures of printable hubs, has them built for one dome and writes their files into
// a chosen folder. ShowDome comes first: it stores the dome in request_ and the fallback folder,
// and WriteHubs later adds the measures that ReadSettings takes from the boxes. The build runs
// inside the button's click, so the progress line is repainted by processing events by hand.
// Refusals and failures reach the user through tell_, while a cancelled folder dialog ends the
// command silently.
const char kFolderTitle[] = "Dossier des moyeux à imprimer";

// Q and S convert between the core's UTF-8 strings and Qt's UTF-16 ones, so accented titles and
// folder names survive both ways.
QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string S(const QString& text) { return text.toUtf8().toStdString(); }

// A number of millimetres as a box shows it: "6", "0,2".
QString Shown(double value) { return QString::number(value, 'g', 6).replace('.', ','); }

// A dome with 5 faces per vertex, a = 2, b = 0 and the dual shape ends in "5-2-0 (dual)".
std::string DomeTitle(const DomeRequest& dome) {
  return "Moyeux à imprimer du dôme " + std::to_string(dome.facesPerVertex) + "-" + std::to_string(dome.a) + "-" +
         std::to_string(dome.b) + (dome.dual ? " (dual)" : "");
}

}  // namespace

FrmHubs::FrmHubs(std::function<void(const std::string&)> tell, QWidget* parent)
    : QWidget(parent, Qt::Window), tell_(std::move(tell)) {
  setObjectName("frmMoyeux");
  setWindowTitle("Moyeux à imprimer");
  const HubPrintSettings defaults;
  const auto box = [this](const char* name, double value) {
    auto* line = new QLineEdit(Shown(value), this);
    line->setObjectName(name);
    return line;
  };
  txtDiametre_ = box("txtDiametre", defaults.strutDiameter);
  txtProfondeur_ = box("txtProfondeur", defaults.socketDepth);
  txtParoi_ = box("txtParoi", defaults.wall);
  auto* lblDiametre = new QLabel("&Diamètre des entretoises (mm) :", this);
  // The letter marked with & reaches the box only through its buddy: Alt+D puts the caret in the
  // diameter box.
  lblDiametre->setBuddy(txtDiametre_);
  auto* lblProfondeur = new QLabel("&Profondeur des douilles (mm) :", this);
  lblProfondeur->setBuddy(txtProfondeur_);
  auto* lblParoi = new QLabel("Épaisseur de pa&roi (mm) :", this);
  lblParoi->setBuddy(txtParoi_);
  // The clearance is shown but has no box: ReadSettings starts from the same defaults, so the
  // value printed here is the one used.
  auto* clearance = new QLabel(Q("Jeu des alésages : " + S(Shown(defaults.clearance)) + " mm"), this);

  lblProgression_ = new QLabel(this);
  lblProgression_->setObjectName("lblProgression");
  // The closing message holds a whole folder path, which would widen the window if it did not
  // wrap.
  lblProgression_->setWordWrap(true);
  cmdEcrire_ = new QPushButton("É&crire les moyeux…", this);
  cmdEcrire_->setObjectName("cmdEcrire");
  connect(cmdEcrire_, &QPushButton::clicked, this, [this] { WriteHubs(); });
  cmdFermer_ = new QPushButton("&Fermer", this);
  cmdFermer_->setObjectName("cmdFermer");
  connect(cmdFermer_, &QPushButton::clicked, this, [this] { hide(); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, cmdFermer_, &QPushButton::click);

  auto* form = new QFormLayout;
  form->addRow(lblDiametre, txtDiametre_);
  form->addRow(lblProfondeur, txtProfondeur_);
  form->addRow(lblParoi, txtParoi_);
  form->addRow(clearance);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdEcrire_);
  buttons->addStretch(1);
  buttons->addWidget(cmdFermer_);
  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addWidget(lblProgression_);
  column->addLayout(buttons);
}

// The measures typed for an earlier dome stay in their boxes; only the dome, the folder, the title
// and the progress line change.
void FrmHubs::ShowDome(const DomeRequest& dome, const std::string& folder) {
  request_.dome = dome;
  folder_ = folder;
  setWindowTitle(Q(DomeTitle(dome)));
  lblProgression_->clear();
  show();
  raise();
  activateWindow();
}

// Gives nothing once the user has been told why, so the caller adds no message of its own.
std::optional<HubPrintSettings> FrmHubs::ReadSettings() {
  HubPrintSettings settings;
  const struct {
    QLineEdit* box;
    const char* what;
    double HubPrintSettings::*field;
  } boxes[] = {{txtDiametre_, "Le diamètre des entretoises", &HubPrintSettings::strutDiameter},
               {txtProfondeur_, "La profondeur des douilles", &HubPrintSettings::socketDepth},
               {txtParoi_, "L'épaisseur de paroi", &HubPrintSettings::wall}};
  // Each row ties a box to the field it fills. The first text that is not a number ends the
  // reading, so one message appears at a time.
  for (const auto& b : boxes) {
    const std::string typed = S(b.box->text());
    const std::optional<double> value = ParseNumber(typed);
    if (!value) {
      tell_(std::string(b.what) + " « " + typed + " » n'est pas un nombre de millimètres.\rDésolé !");
      return std::nullopt;
    }
    settings.*b.field = *value;
  }
  // The values are judged together, once all three are known.
  if (auto problem = HubSettingsProblem(settings)) {
    tell_(*problem + "\rDésolé !");
    return std::nullopt;
  }
  return settings;
}

void FrmHubs::WriteHubs() {
  const std::optional<HubPrintSettings> settings = ReadSettings();
  if (!settings) return;
  request_.settings = *settings;
  std::string start = folder_;
  if (folders_) {
    const auto it = folders_->find(kFolderTitle);
    // A remembered folder that has since been deleted or unplugged is passed over for the one
    // given to ShowDome.
    if (it != folders_->end() && QDir(Q(it->second)).exists()) start = it->second;
  }
  std::optional<std::string> folder;
  if (asker_) {
    folder = asker_(kFolderTitle, start);
  } else {
    const QString chosen = QFileDialog::getExistingDirectory(this, kFolderTitle, Q(start));
    if (!chosen.isEmpty()) folder = S(chosen);
  }
  if (!folder) return;
  // Kept before the build, so the choice is remembered even if building or writing fails.
  if (folders_) (*folders_)[kFolderTitle] = *folder;

  cmdEcrire_->setEnabled(false);
  lblProgression_->setText("Assemblage des moyeux…");
  // Lets the new text be painted before the long work starts. User input is held back, so no click
  // or key is handled in the middle of the build.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  const PrintableHubsBuilding built = BuildPrintableHubs(request_, [this](int done, int total, const std::string& letter) {
    lblProgression_->setText(Q("Moyeu " + letter + " assemblé : " + std::to_string(done) + " sur " + std::to_string(total) + "…"));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  // Empty means success: it takes the reason from the build when there are no hubs, otherwise
  // whatever the writing reports.
  std::optional<std::string> problem;
  if (!built.hubs) {
    problem = built.problem;
  } else {
    problem = WriteHubFiles(*folder, HubFiles(request_, *built.hubs));
  }
  cmdEcrire_->setEnabled(true);
  if (problem) {
    lblProgression_->setText("Aucun fichier écrit.");
    tell_(*problem);
    return;
  }
  bool moved = false;
  // One part is enough to add the remark. The threshold ignores rounding noise: 1e-12 does not
  // count as moved, 0.5 does.
  for (const HubPart& part : built.hubs->plan.parts) moved = moved || part.movedOut > 1e-9;
  lblProgression_->setText(Q(std::to_string(built.hubs->plan.parts.size()) + " pièces écrites dans " + *folder + ", avec " +
                             kHubPlateName + " et " + kHubListName +
                             (moved ? " ; des alésages sont reculés pour ne pas se couper (voir la liste)." : ".")));
}
