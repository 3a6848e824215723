#include "platform/frm_construction.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>

#include "output/file_write.h"
#include "output/mesh_export.h"
#include "output/mesh_file.h"

namespace {

QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string S(const QString& text) { return text.toUtf8().toStdString(); }

const char kCsvFilter[] = "Tableaux CSV (*.csv);;Tous les fichiers (*)";
const char kMeshFilter[] = "Maillages (*.obj *.stl *.off);;Wavefront OBJ (*.obj);;STL binaire (*.stl);;OFF (*.off)";

// The ending of a name with its point, in lower case; "" when it has none.
std::string EndingOf(const std::string& path) {
  const std::size_t dot = path.find_last_of("./");
  if (dot == std::string::npos || path[dot] != '.') return "";
  std::string ending = path.substr(dot);
  for (char& c : ending)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return ending;
}

// The columns of counts and measures, read down by their units.
bool IsNumberColumn(int column) {
  switch (column) {
    case kColCount: case kColValence: case kColSides: case kColChordFactor: case kColLength:
    case kColDihedralMin: case kColDihedralMax: case kColOnBase:
      return true;
    default:
      return false;
  }
}

}  // namespace

FrmConstruction::FrmConstruction(std::function<void(const std::string&)> tell, QWidget* dialogOwner)
    : QWidget(nullptr, Qt::Window), tell_(std::move(tell)), dialogOwner_(dialogOwner) {
  setObjectName("frmConstruction");
  setWindowTitle("Table de construction");
  resize(900, 560);

  auto* lblRayon = new QLabel("&Rayon (m) :", this);
  txtRayon_ = new QLineEdit(Q(choices_.RadiusText()), this);
  txtRayon_->setObjectName("txtRayon");
  lblRayon->setBuddy(txtRayon_);
  connect(txtRayon_, &QLineEdit::editingFinished, this, [this] { CommitRadius(); });

  auto* lblCoupe = new QLabel("&Coupe :", this);
  cboCoupe_ = new QComboBox(this);
  cboCoupe_->setObjectName("cboCoupe");
  cboCoupe_->setEditable(true);
  cboCoupe_->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& choice : CutChoices()) cboCoupe_->addItem(Q(choice));
  cboCoupe_->setToolTip("La fraction de la hauteur gardée, mesurée depuis le sommet : 5/8, 0,625…");
  lblCoupe->setBuddy(cboCoupe_);
  connect(cboCoupe_, &QComboBox::textActivated, this, [this](const QString& text) { CommitCut(text); });
  connect(cboCoupe_->lineEdit(), &QLineEdit::editingFinished, this, [this] { CommitCut(cboCoupe_->currentText()); });

  auto* lblForme = new QLabel("F&orme :", this);
  cboForme_ = new QComboBox(this);
  cboForme_->setObjectName("cboForme");
  cboForme_->addItem("dôme normal (triangles, étape 6)");
  cboForme_->addItem("dôme dual (étape 7)");
  lblForme->setBuddy(cboForme_);
  connect(cboForme_, &QComboBox::currentIndexChanged, this, [this](int index) {
    choices_.SetDual(index == 1);
    ShowTables();
  });

  tabTables_ = new QTabWidget(this);
  tabTables_->setObjectName("tabTables");

  cmdCsv_ = new QPushButton("Exporter en CS&V…", this);
  cmdCsv_->setObjectName("cmdCsv");
  connect(cmdCsv_, &QPushButton::clicked, this, [this] { SaveCsv(); });
  cmdFermer_ = new QPushButton("&Fermer", this);
  cmdFermer_->setObjectName("cmdFermer");
  connect(cmdFermer_, &QPushButton::clicked, this, [this] { hide(); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, cmdFermer_, &QPushButton::click);

  auto* choices = new QHBoxLayout;
  choices->addWidget(lblRayon);
  choices->addWidget(txtRayon_);
  choices->addSpacing(16);
  choices->addWidget(lblCoupe);
  choices->addWidget(cboCoupe_);
  choices->addSpacing(16);
  choices->addWidget(lblForme);
  choices->addWidget(cboForme_);
  choices->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdCsv_);
  buttons->addStretch(1);
  buttons->addWidget(cmdFermer_);
  auto* grid = new QGridLayout(this);
  grid->addLayout(choices, 0, 0);
  grid->addWidget(tabTables_, 1, 0);
  grid->addLayout(buttons, 2, 0);
  ShowTables();
}

void FrmConstruction::ShowDome(int facesPerVertex, int a, int b, bool dual, const std::string& folder) {
  folder_ = folder;
  choices_.SetDome(facesPerVertex, a, b, dual);
  {
    const QSignalBlocker block(cboForme_);
    cboForme_->setCurrentIndex(dual ? 1 : 0);
  }
  ShowTables();
  show();
  raise();
  activateWindow();
}

void FrmConstruction::CommitRadius() {
  const std::string typed = S(txtRayon_->text());
  if (typed == choices_.RadiusText()) return;
  const std::optional<std::string> refused = choices_.SetRadiusText(typed);
  // The box shows the radius in force, before any message takes the focus.
  txtRayon_->setText(Q(choices_.RadiusText()));
  if (refused) {
    tell_(*refused);
    return;
  }
  ShowTables();
}

void FrmConstruction::CommitCut(const QString& text) {
  const std::string typed = S(text);
  if (typed == choices_.CutText()) return;
  const std::optional<std::string> refused = choices_.SetCutText(typed);
  {
    const QSignalBlocker block(cboCoupe_);
    cboCoupe_->setEditText(Q(choices_.CutText()));
  }
  if (refused) {
    tell_(*refused);
    return;
  }
  ShowTables();
}

void FrmConstruction::ShowTables() {
  const DomeRequest& r = choices_.Request();
  setWindowTitle(Q("Table de construction du dôme " + std::to_string(r.facesPerVertex) + "-" + std::to_string(r.a) +
                   "-" + std::to_string(r.b) + (r.dual ? " (dual)" : "")));
  const int shownTab = tabTables_->currentIndex();
  while (tabTables_->count() > 0) {
    QWidget* page = tabTables_->widget(0);
    tabTables_->removeTab(0);
    delete page;
  }
  const ConstructionSheet sheet = choices_.Sheet();
  const std::vector<std::string>& headings = SheetHeadings();
  for (const SheetSection& section : sheet.sections) {
    auto* table = new QTableWidget(int(section.rows.size()), int(section.columns.size()));
    table->setObjectName(Q("tbl" + section.title));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    QStringList titles;
    for (int column : section.columns) titles << Q(headings[std::size_t(column)]);
    table->setHorizontalHeaderLabels(titles);
    for (std::size_t row = 0; row < section.rows.size(); ++row) {
      for (std::size_t c = 0; c < section.columns.size(); ++c) {
        auto* cell = new QTableWidgetItem(Q(section.rows[row][std::size_t(section.columns[c])]));
        if (IsNumberColumn(section.columns[c])) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(int(row), int(c), cell);
      }
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    tabTables_->addTab(table, Q(section.title));
  }
  if (shownTab >= 0 && shownTab < tabTables_->count()) tabTables_->setCurrentIndex(shownTab);
}

std::optional<std::string> FrmConstruction::Ask(const FileQuestion& question) {
  if (asker_) return asker_(question);
  const QString chosen = QFileDialog::getSaveFileName(isVisible() ? this : dialogOwner_, Q(question.title),
                                                      Q(question.proposed), Q(question.filter));
  if (chosen.isEmpty()) return std::nullopt;
  return S(chosen);
}

void FrmConstruction::SaveCsv() {
  const std::optional<std::string> path =
      Ask({"Exporter la table de construction", folder_ + choices_.CsvFileName(), kCsvFilter});
  if (!path) return;
  if (const std::optional<std::string> problem = SaveChosenFile(*path, SheetCsv(choices_.Sheet()))) tell_(*problem);
}

void FrmConstruction::ExportMesh(int facesPerVertex, int a, int b, bool dual, const std::string& folder) {
  folder_ = folder;
  const DomeRequest& r = choices_.Request();
  const MeshExportRequest request{facesPerVertex, a, b, dual ? DomeShape::Dual : DomeShape::Normal, r.cutFraction,
                                  r.radiusMetres};
  const std::optional<std::string> path =
      Ask({"Exporter le maillage", folder_ + MeshFileName(request, meshEnding_), kMeshFilter});
  if (!path) return;
  if (const std::optional<std::string> problem = ExportDomeMesh(*path, request)) {
    tell_(*problem);
    return;
  }
  meshEnding_ = EndingOf(*path);
}
