// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/frm_construction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/files.h"
#include "output/file_write.h"
#include "output/meshes/mesh_export.h"
#include "output/meshes/mesh_file.h"
#include "platform/builder_sheet.h"
#include "platform/net_document.h"
#include "platform/frm_hubs.h"
#include "platform/strut_view.h"

namespace {

// The core keeps its texts as UTF-8 in std::string and Qt keeps its own in QString; Q and S
// convert between the two. The length is passed explicitly, so the conversion does not depend on a
// terminating zero.
QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string S(const QString& text) { return text.toUtf8().toStdString(); }

// In these filters Qt separates the entries by two semicolons and offers the first one to begin
// with.
const char kCsvFilter[] = "Tableaux CSV (*.csv);;Tous les fichiers (*)";
const char kPdfFilter[] = "Documents PDF (*.pdf);;Tous les fichiers (*)";
const char kSvgFilter[] = "Dessins SVG (*.svg);;Tous les fichiers (*)";
// No entry for other files here, because PrintNet refuses a name that ends in neither .pdf nor
// .svg.
const char kNetFilter[] = "Patron PDF (*.pdf);;Pages SVG (*.svg)";
const char kMeshFilter[] = "Maillages (*.obj *.stl *.off);;Wavefront OBJ (*.obj);;STL binaire (*.stl);;OFF (*.off)";

// The columns of counts and measures, read down by their units.
bool IsNumberColumn(int column) {
  // Only the alignment depends on this: ShowTables sets these columns to the right and leaves the
  // others at the table's default.
  switch (column) {
    case kColCount: case kColValence: case kColSides: case kColChordFactor: case kColLength:
    case kColDihedralMin: case kColDihedralMax: case kColOnBase: case kColCutLength: case kColTotalLength:
    case kColArea: case kColOutOfPlane: case kColWaste:
      return true;
    default:
      return false;
  }
}

// A builder's box under a title of its own, whose Alt letter takes the focus to it.
QGroupBox* Titled(const char* title, QWidget* box, QWidget* parent) {
  // Adding the box to the layout makes it a child of the group, whatever parent it was created
  // with.
  auto* group = new QGroupBox(QString::fromUtf8(title), parent);
  auto* layout = new QVBoxLayout(group);
  layout->setContentsMargins(6, 2, 6, 4);
  layout->addWidget(box);
  group->setFocusProxy(box);
  return group;
}

// What a table's rows light in the picture.
PictureLight::Kind LightOf(const std::string& title) {
  // The match is on the exact section title that SheetOfBuilderDome gives, so a title renamed
  // there has to be renamed here too, or its rows light nothing.
  if (title == "Entretoises") return PictureLight::Strut;
  if (title == "Moyeux") return PictureLight::Hub;
  if (title == "Panneaux" || title == "Faces") return PictureLight::Panel;
  return PictureLight::None;
}

}  // namespace

// The window has no Qt parent; dialogOwner serves only as parent for dialogs opened while this
// window is hidden. The controls hold no values of their own: an edit goes to choices_, which
// accepts or refuses it, and ShowTables then rebuilds dome_, sheet_, the picture and the tabs from
// choices_. The exports of the sheet and of the drawing read those same members, so they write
// what is on screen.
FrmConstruction::FrmConstruction(std::function<void(const std::string&)> tell, QWidget* dialogOwner)
    : QWidget(nullptr, Qt::Window), tell_(std::move(tell)), dialogOwner_(dialogOwner) {
  setObjectName("frmConstruction");
  setWindowTitle("Table de construction");
  resize(1180, 640);

  auto* lblRayon = new QLabel("&Rayon (m) :", this);
  txtRayon_ = new QLineEdit(Q(choices_.RadiusText()), this);
  txtRayon_->setObjectName("txtRayon");
  lblRayon->setBuddy(txtRayon_);
  // The signal comes on Enter and again when the box loses the focus, so the commit methods return
  // at once when the text is already the one in force.
  connect(txtRayon_, &QLineEdit::editingFinished, this, [this] { CommitRadius(); });

  auto* lblCoupe = new QLabel("&Coupe :", this);
  cboCoupe_ = new QComboBox(this);
  cboCoupe_->setObjectName("cboCoupe");
  cboCoupe_->setEditable(true);
  // Without this, Enter would add the typed fraction to the list as a new choice, even one that is
  // refused.
  cboCoupe_->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& choice : CutChoices()) cboCoupe_->addItem(Q(choice));
  cboCoupe_->setToolTip("La fraction de la hauteur gardée, mesurée depuis le sommet : 5/8, 0,625…");
  lblCoupe->setBuddy(cboCoupe_);
  // Two routes lead to one commit: picking from the list, and typing in the edit line. When both
  // signals come for one change, the second finds the text already in force and does nothing.
  connect(cboCoupe_, &QComboBox::textActivated, this, [this](const QString& text) { CommitCut(text); });
  connect(cboCoupe_->lineEdit(), &QLineEdit::editingFinished, this, [this] { CommitCut(cboCoupe_->currentText()); });

  auto* lblForme = new QLabel("F&orme :", this);
  cboForme_ = new QComboBox(this);
  cboForme_->setObjectName("cboForme");
  cboForme_->addItem("dôme normal (triangles, étape 6)");
  cboForme_->addItem("dôme dual (étape 7)");
  lblForme->setBuddy(cboForme_);
  // Connected after the items are added, because adding the first one changes the index from -1 to
  // 0 and would call ShowTables before the tabs and the picture exist. The signal also comes when
  // the code sets the index, hence the QSignalBlocker wherever that is done.
  connect(cboForme_, &QComboBox::currentIndexChanged, this, [this](int index) {
    choices_.SetDual(index == 1);
    ShowTables();
  });

  // The builder's values: the allowance, the bars, the base, the riser.
  auto builderBox = [this](const char* name, const std::string& text, const char* tip) {
    auto* box = new QLineEdit(Q(text), this);
    box->setObjectName(name);
    box->setToolTip(QString::fromUtf8(tip));
    box->setMaximumWidth(110);
    return box;
  };
  txtReserve_ = builderBox("txtReserve", choices_.AllowanceText(),
                           "Ce que le moyeu prend à chaque bout d'une entretoise, en millimètres : la longueur de coupe est la "
                           "longueur moins deux fois la réserve.");
  txtBarre_ = builderBox("txtBarre", choices_.StockText(),
                         "La longueur des barres où couper les entretoises, en millimètres ; 0 : pas de plan de coupe.");
  txtMuret_ = builderBox("txtMuret", choices_.RiserText(), "La hauteur d'un muret sous la couronne de base, en millimètres ; 0 : pas de muret.");
  cboBase_ = new QComboBox(this);
  cboBase_->setObjectName("cboBase");
  for (const std::string& choice : BaseChoices()) cboBase_->addItem(Q(choice));
  cboBase_->setToolTip("Aplanie : chaque moyeu de la couronne de base descend ou monte le long de son méridien sur le plan de coupe.");
  // The three length boxes share CommitLength; each connection names the setter and the getter of
  // the same value.
  connect(txtReserve_, &QLineEdit::editingFinished, this,
          [this] { CommitLength(txtReserve_, &ConstructionChoices::SetAllowanceText, &ConstructionChoices::AllowanceText); });
  connect(txtBarre_, &QLineEdit::editingFinished, this,
          [this] { CommitLength(txtBarre_, &ConstructionChoices::SetStockText, &ConstructionChoices::StockText); });
  connect(txtMuret_, &QLineEdit::editingFinished, this,
          [this] { CommitLength(txtMuret_, &ConstructionChoices::SetRiserText, &ConstructionChoices::RiserText); });
  connect(cboBase_, &QComboBox::currentIndexChanged, this, [this](int index) {
    choices_.SetFlatBase(index == 1);
    ShowTables();
  });

  tabTables_ = new QTabWidget(this);
  tabTables_->setObjectName("tabTables");
  picEntretoises_ = new StrutView(this);
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(tabTables_);
  split->addWidget(picEntretoises_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  split->setChildrenCollapsible(false);
  // Each table keeps its own current row, so changing tab lights the row last chosen there. With
  // no tab left the index is -1, the cast gives null and the light goes out, which happens each
  // time ShowTables empties the tabs.
  connect(tabTables_, &QTabWidget::currentChanged, this, [this](int index) {
    auto* table = qobject_cast<QTableWidget*>(tabTables_->widget(index));
    LightRow(index, table ? table->currentRow() : -1);
  });

  cmdCsv_ = new QPushButton("Exporter en CS&V…", this);
  cmdCsv_->setObjectName("cmdCsv");
  connect(cmdCsv_, &QPushButton::clicked, this, [this] { SaveCsv(); });
  chkTableurFrancais_ = new QCheckBox("pour un &tableur en français", this);
  chkTableurFrancais_->setObjectName("chkTableurFrancais");
  chkTableurFrancais_->setToolTip("Points-virgules entre les champs, virgules décimales et marque d'ordre des octets.");
  // Tool buttons, so that they stand apart from the window's own buttons.
  auto sheetButton = [this](const char* name, const char* text, const char* tip) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(QString::fromUtf8(text));
    button->setToolTip(QString::fromUtf8(tip));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
  };
  cmdImprimer_ = sheetButton("cmdImprimer", "&Imprimer…", "Imprime la feuille de l'atelier : le dessin, chaque tableau, le plan de coupe et la liste des pièces.");
  cmdPdf_ = sheetButton("cmdPdf", "Exporter en &PDF…", "Écrit la feuille de l'atelier en PDF, sur A4 (Letter aux États-Unis).");
  cmdSvg_ = sheetButton("cmdSvg", "Exporter le dessin en SV&G…", "Écrit le dessin des entretoises, tel qu'il est tourné, en SVG.");
  connect(cmdImprimer_, &QToolButton::clicked, this, [this] { PrintSheet(); });
  connect(cmdPdf_, &QToolButton::clicked, this, [this] { SavePdf(); });
  connect(cmdSvg_, &QToolButton::clicked, this, [this] { SaveSvg(); });
  cmdFermer_ = new QPushButton("&Fermer", this);
  cmdFermer_->setObjectName("cmdFermer");
  // Hidden and not destroyed, so the choices and the tables are still there when the window is
  // shown again.
  connect(cmdFermer_, &QPushButton::clicked, this, [this] { hide(); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Escape goes through the button, so both ways of closing stay the same.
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
  auto* builder = new QHBoxLayout;
  builder->addWidget(Titled("Ré&serve du connecteur (mm)", txtReserve_, this));
  builder->addWidget(Titled("&Barre de stock (mm)", txtBarre_, this));
  builder->addWidget(Titled("B&ase", cboBase_, this));
  builder->addWidget(Titled("&Muret (mm)", txtMuret_, this));
  builder->addStretch(1);
  cboPapier_ = new QComboBox(this);
  cboPapier_->setObjectName("cboPapier");
  for (NetPaper paper : {NetPaper::A4, NetPaper::A3, NetPaper::Letter}) cboPapier_->addItem(Q(NetPaperName(paper)));
  txtDiametre_ = new QLineEdit(this);
  txtDiametre_->setObjectName("txtDiametre");
  txtDiametre_->setPlaceholderText("le plus grand");
  txtDiametre_->setToolTip("Le diamètre du modèle monté ; vide, le plus grand où chaque pièce tient sur une page.");
  connect(txtDiametre_, &QLineEdit::editingFinished, this, [this] { CommitNetDiameter(); });
  chkCouleurs_ = new QCheckBox("faces en co&uleur", this);
  chkCouleurs_->setObjectName("chkCouleurs");
  chkCouleurs_->setChecked(true);
  barPatron_ = new QProgressBar(this);
  barPatron_->setObjectName("barPatron");
  barPatron_->setTextVisible(true);
  // A range of 0 to 0 would make Qt show a busy bar that keeps moving; 0 to 1 with value 0 is an
  // empty bar at rest.
  barPatron_->setRange(0, 1);
  barPatron_->setValue(0);
  barPatron_->setFormat("");
  // The paper model of «Construction › Patron à imprimer…».
  auto* net = new QHBoxLayout;
  net->addWidget(Titled("Papier du patro&n", cboPapier_, this));
  net->addWidget(Titled("&Diamètre du patron (mm)", txtDiametre_, this));
  net->addWidget(chkCouleurs_);
  net->addWidget(barPatron_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdCsv_);
  buttons->addWidget(chkTableurFrancais_);
  buttons->addSpacing(16);
  buttons->addWidget(cmdImprimer_);
  buttons->addWidget(cmdPdf_);
  buttons->addWidget(cmdSvg_);
  buttons->addStretch(1);
  buttons->addWidget(cmdFermer_);
  auto* grid = new QGridLayout(this);
  grid->addLayout(choices, 0, 0);
  grid->addLayout(builder, 1, 0);
  grid->addWidget(split, 2, 0);
  grid->addLayout(net, 3, 0);
  grid->addLayout(buttons, 4, 0);
  // Only the row of tables and picture takes up extra height.
  grid->setRowStretch(2, 1);
  // Last, since it needs the tabs, the picture and their connections; the exports then have a dome
  // and a sheet even if the window has never been shown.
  ShowTables();
}

// The folder is put directly before the proposed file names, so it must come with its closing
// separator.
void FrmConstruction::ShowDome(int facesPerVertex, int a, int b, bool dual, const std::string& folder) {
  folder_ = folder;
  choices_.SetDome(facesPerVertex, a, b, dual);
  {
    // Setting the index would otherwise run ShowTables from the box's own handler, and the tables
    // would be built twice.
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
  // The setter returns nothing when it accepts the text, and the reason to tell the user when it
  // refuses.
  const std::optional<std::string> refused = choices_.SetRadiusText(typed);
  // The box shows the radius in force, before any message takes the focus.
  txtRayon_->setText(Q(choices_.RadiusText()));
  if (refused) {
    tell_(*refused);
    return;
  }
  ShowTables();
}

// Same course as CommitRadius, for a box that can be picked from as well as typed in: compare,
// set, show the value in force, then tell or rebuild.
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

// The course of CommitRadius for any length of choices_. Both member pointers must concern the
// same value, because shown serves first to detect a change and then to put the box back after
// set.
void FrmConstruction::CommitLength(QLineEdit* box, std::optional<std::string> (ConstructionChoices::*set)(const std::string&),
                                   std::string (ConstructionChoices::*shown)() const) {
  const std::string typed = S(box->text());
  if (typed == (choices_.*shown)()) return;
  const std::optional<std::string> refused = (choices_.*set)(typed);
  box->setText(Q((choices_.*shown)()));
  if (refused) {
    tell_(*refused);
    return;
  }
  ShowTables();
}

void FrmConstruction::SetValues(const BuilderValues& values) {
  choices_.SetBuilderValues(values);
  // setText does not emit editingFinished, so these boxes need no blocker; the base box below
  // does, as its handler would rebuild the tables.
  txtReserve_->setText(Q(choices_.AllowanceText()));
  txtBarre_->setText(Q(choices_.StockText()));
  txtMuret_->setText(Q(choices_.RiserText()));
  {
    const QSignalBlocker block(cboBase_);
    cboBase_->setCurrentIndex(choices_.Request().builder.flatBase ? 1 : 0);
  }
  ShowTables();
}

void FrmConstruction::SetRadiusAndCut(const std::string& radius, const std::string& cut, bool dual) {
  // A refused radius or cut is passed over without a message: the value in force and its box stay
  // as they are. An empty cut means no change, whereas an empty radius still goes to the setter.
  if (!choices_.SetRadiusText(radius)) txtRayon_->setText(Q(choices_.RadiusText()));
  if (!cut.empty() && !choices_.SetCutText(cut)) {
    const QSignalBlocker block(cboCoupe_);
    cboCoupe_->setEditText(Q(choices_.CutText()));
  }
  choices_.SetDual(dual);
  {
    const QSignalBlocker block(cboForme_);
    cboForme_->setCurrentIndex(dual ? 1 : 0);
  }
  ShowTables();
}

// A section's number is also its tab's number, because ShowTables adds one tab per section in
// order. A negative row, or a section outside the sheet, puts the light out.
void FrmConstruction::LightRow(int section, int row) {
  if (section < 0 || section >= int(sheet_.sections.size()) || row < 0) {
    picEntretoises_->SetLight({});
    return;
  }
  picEntretoises_->SetLight({LightOf(sheet_.sections[std::size_t(section)].title), row});
}

void FrmConstruction::ShowTables() {
  const DomeRequest& r = choices_.Request();
  setWindowTitle(Q("Table de construction du dôme " + std::to_string(r.facesPerVertex) + "-" + std::to_string(r.a) +
                   "-" + std::to_string(r.b) + (r.dual ? " (dual)" : "")));
  // Remembered because the tabs are all replaced below, and the user should come back to the same
  // one after a change of value.
  const int shownTab = tabTables_->currentIndex();
  while (tabTables_->count() > 0) {
    QWidget* page = tabTables_->widget(0);
    // removeTab only takes the page out of the tab widget and does not destroy it, so the table is
    // deleted by hand. The next page then becomes number 0, and the loop ends when none is left.
    tabTables_->removeTab(0);
    delete page;
  }
  // A new dome is built each time and the old one is never altered, so whoever still holds the
  // earlier pointer keeps a consistent dome.
  dome_ = std::make_shared<const BuilderDome>(BuildBuilderDome(r));
  sheet_ = SheetOfBuilderDome(r, *dome_);
  picEntretoises_->SetDome(dome_);
  const ConstructionSheet& sheet = sheet_;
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
        // A row holds a text for every possible column and is indexed by the column's number, not
        // by its place in this table. With section.columns = {0, 2, 5}, c = 1 reads text 2 of the
        // row and puts it in the table's column 1.
        auto* cell = new QTableWidgetItem(Q(section.rows[row][std::size_t(section.columns[c])]));
        if (IsNumberColumn(section.columns[c])) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(int(row), int(c), cell);
      }
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The count before addTab is the number the new tab will get; it is captured by value, so each
    // table lights its own section.
    const int index = tabTables_->count();
    connect(table, &QTableWidget::currentCellChanged, this,
            [this, index](int row, int, int, int) { LightRow(index, row); });
    tabTables_->addTab(table, Q(section.title));
  }
  // If the new sheet has fewer tabs, say 3 when number 4 was shown, the first tab stays in front.
  if (shownTab >= 0 && shownTab < tabTables_->count()) tabTables_->setCurrentIndex(shownTab);
}

// Common way to a file name for the exports; an empty result means the user cancelled, and the
// callers then write nothing.
std::optional<std::string> FrmConstruction::Ask(const FileQuestion& asked) {
  FileQuestion question = asked;
  // The dialog opens in the folder it was last left in, while that folder is there.
  if (folders_) {
    // Folders are kept under the dialog's title, so each kind of export has its own. Only the
    // folder is replaced: "/a/x.csv" proposed with "/b" remembered becomes "/b/x.csv". A
    // remembered folder that no longer exists leaves the proposal as it was.
    const auto it = folders_->find(question.title);
    if (it != folders_->end() && QDir(Q(it->second)).exists())
      question.proposed = S(QDir(Q(it->second)).filePath(QFileInfo(Q(question.proposed)).fileName()));
  }
  std::optional<std::string> chosen;
  if (asker_) {
    chosen = asker_(question);
  } else {
    // Exports can be asked for while this window is hidden; the dialog then belongs to
    // dialogOwner_.
    const QString path = QFileDialog::getSaveFileName(isVisible() ? this : dialogOwner_, Q(question.title),
                                                      Q(question.proposed), Q(question.filter));
    if (!path.isEmpty()) chosen = S(path);
  }
  // Remembered as soon as a name is chosen, before the caller has tried to write.
  if (chosen && folders_) (*folders_)[question.title] = S(QFileInfo(Q(*chosen)).absolutePath());
  return chosen;
}

void FrmConstruction::SaveCsv() {
  const std::optional<std::string> path =
      Ask({"Exporter la table de construction", folder_ + choices_.CsvFileName(), kCsvFilter});
  if (!path) return;
  const CsvStyle style = chkTableurFrancais_->isChecked() ? CsvStyle::French : CsvStyle::Plain;
  if (const std::optional<std::string> problem = SaveChosenFile(*path, SheetCsv(sheet_, style))) tell_(*problem);
}

std::string FrmConstruction::FileStem() const { return choices_.FileBase(); }

void FrmConstruction::PrintSheet() {
  QPrinter printer(QPrinter::HighResolution);
  // Paper and document name are set before the dialog, so that it opens with them; what the user
  // changes there is in the printer when the sheet is painted.
  printer.setPageSize(DefaultPaper());
  printer.setDocName(Q(SheetTitle(choices_.Request())));
  QPrintDialog dialog(&printer, isVisible() ? this : dialogOwner_);
  dialog.setWindowTitle("Imprimer la feuille de l'atelier");
  if (dialog.exec() != QDialog::Accepted) return;
  PaintBuilderSheet(printer, choices_.Request(), *dome_, sheet_, picEntretoises_->View());
}

void FrmConstruction::SavePdf() {
  const std::optional<std::string> path =
      Ask({"Exporter la feuille de l'atelier en PDF", folder_ + FileStem() + "_atelier.pdf", kPdfFilter});
  if (!path) return;
  // The whole document is made in memory first and then handed over for saving in one piece. The
  // picture is drawn as the user has turned it.
  const std::string bytes = BuilderSheetPdf(choices_.Request(), *dome_, sheet_, picEntretoises_->View(), DefaultPaper());
  if (const std::optional<std::string> problem = SaveChosenFile(*path, bytes)) tell_(*problem);
}

void FrmConstruction::SaveSvg() {
  const std::optional<std::string> path =
      Ask({"Exporter le dessin des entretoises en SVG", folder_ + FileStem() + "_entretoises.svg", kSvgFilter});
  if (!path) return;
  const std::string bytes = StrutPictureSvg(choices_.Request(), *dome_, picEntretoises_->View());
  if (const std::optional<std::string> problem = SaveChosenFile(*path, bytes)) tell_(*problem);
}

// The map belongs to the caller and must outlive its use here; null turns the remembering off. If
// the hubs window does not exist yet, WriteHubs passes the pointer on when it creates it.
void FrmConstruction::SetDialogFolders(std::map<std::string, std::string>* folders) {
  folders_ = folders;
  if (hubs_) hubs_->SetDialogFolders(folders);
}

void FrmConstruction::WriteHubs(int facesPerVertex, int a, int b, bool dual, const std::string& folder) {
  if (!hubs_) {
    // Created on first use as a child of this window, which destroys it with itself.
    hubs_ = new FrmHubs(tell_, this);
    hubs_->SetDialogFolders(folders_);
  }
  // Works on a copy: radius, cut and builder's values come from the choices, the dome from the
  // arguments, and choices_ stays unchanged.
  DomeRequest dome = choices_.Request();
  dome.facesPerVertex = facesPerVertex, dome.a = a, dome.b = b, dome.dual = dual;
  hubs_->ShowDome(dome, folder);
}

void FrmConstruction::ExportMesh(int facesPerVertex, int a, int b, bool dual, const std::string& folder) {
  folder_ = folder;
  const DomeRequest& r = choices_.Request();
  // The window open shows a dome, in the shape chosen there: that is the one written, and
  // the name proposed says so. Closed, the boxes and the step chosen name it.
  if (isVisible()) facesPerVertex = r.facesPerVertex, a = r.a, b = r.b, dual = r.dual;
  // Cut and radius come from the choices whether the window is open or closed; only the dome and
  // its shape depend on that.
  const MeshExportRequest request{facesPerVertex, a, b, dual ? DomeShape::Dual : DomeShape::Normal, r.cutFraction,
                                  r.radiusMetres};
  const std::optional<std::string> path =
      Ask({"Exporter le maillage", folder_ + MeshFileName(request, meshEnding_), kMeshFilter});
  if (!path) return;
  if (const std::optional<std::string> problem = ExportDomeMesh(*path, request)) {
    tell_(*problem);
    return;
  }
  // Kept only after a successful export, so the next proposal takes the format last written: after
  // an STL file, an STL name.
  meshEnding_ = FileEnding(*path);
}

void FrmConstruction::ShowNetLine(const std::string& text, int done, int total) {
  // At least 1, because a total of 0 would turn the bar into a moving busy bar. The callers use 0
  // of 1 for an empty bar and 1 of 1 for a full one.
  barPatron_->setRange(0, std::max(1, total));
  barPatron_->setValue(done);
  barPatron_->setFormat(Q(text));
}

void FrmConstruction::CommitNetDiameter() {
  const std::string typed = S(txtDiametre_->text());
  if (typed == netDiameterText_) return;
  // Only spaces and tabs count as blank, which is accepted and means the largest model that fits.
  // Other text must parse, or the box goes back to the last accepted one. The tables do not depend
  // on this value, so nothing is rebuilt.
  if (typed.find_first_not_of(" \t") != std::string::npos && !ParseNetDiameter(typed)) {
    txtDiametre_->setText(Q(netDiameterText_));
    std::string reason = BadNetDiameterReason(typed);
    reason[0] = char(reason[0] - 'a' + 'A');
    tell_(reason + ".\rLe diamètre reste " + (netDiameterText_.empty() ? "le plus grand" : netDiameterText_ + " mm") + ".");
    return;
  }
  netDiameterText_ = typed;
}

void FrmConstruction::PrintNet(int facesPerVertex, int a, int b, bool dual, const std::string& folder) {
  folder_ = folder;
  // One net at a time: netJob_, netTarget_ and the two counters are shared by the whole course and
  // would be overwritten by a second one.
  if (NetInProgress()) {
    tell_("Un patron est déjà en préparation.\rAttendez qu'il soit écrit.");
    return;
  }
  // The diameter box may still have the focus when the command comes from a menu, with its text
  // not yet committed. After a refusal the net goes on with the diameter last accepted.
  CommitNetDiameter();
  NetRequest request;
  request.facesPerVertex = facesPerVertex, request.a = a, request.b = b, request.dual = dual;
  const DomeRequest& r = choices_.Request();
  request.cutFraction = r.cutFraction;
  request.cutText = choices_.CutText();
  // A blank text does not parse, and the request then keeps its default diameter.
  if (const std::optional<double> diameter = ParseNetDiameter(netDiameterText_)) request.diameterMm = *diameter;
  request.paper = ParseNetPaper(S(cboPapier_->currentText())).value_or(NetPaper::A4);
  if (chkCouleurs_->isChecked()) request.faceColour = NetFaceColours(true);

  std::optional<std::string> path = Ask({"Patron à imprimer", folder_ + NetFileStem(request) + ".pdf", kNetFilter});
  if (!path) return;
  // A name without an ending becomes a PDF; one with another ending, such as patron.png, is
  // refused just below.
  if (FileEnding(*path).empty()) *path += ".pdf";
  const std::optional<NetFileKind> kind = NetFileKindOf(*path);
  if (!kind) {
    tell_("Le nom du patron doit finir par .pdf ou .svg.");
    return;
  }
  // Kept in a member because the file is written later, by FollowNet. The name starts as the full
  // path and is cut after the last slash: "dossier/patron.pdf" leaves "patron.pdf" for the
  // progress line.
  netTarget_ = {*path, *path, *kind,
                std::string(dual ? "Patron du dual du dôme " : "Patron du dôme ") + std::to_string(facesPerVertex) + "-" +
                    std::to_string(a) + "-" + std::to_string(b)};
  const std::size_t slash = path->find_last_of('/');
  if (slash != std::string::npos) netTarget_.name = path->substr(slash + 1);
  // Reset before the task starts, so that FollowNet does not show the counts of the previous net.
  netDone_ = 0, netTotal_ = 0;
  ShowNetLine("Patron : dépliage…", 0, 1);
  // The unfolding runs on a thread of its own with its own copy of the request. From there it
  // touches nothing but the two counters, never a control, since Qt widgets may be used only on
  // the main thread. The task holds this, so the window must outlive it.
  netJob_ = std::async(std::launch::async, [this, request] {
    return BuildNet(request, [this](int done, int total) {
      netDone_ = done;
      netTotal_ = total;
    });
  });
  FollowNet();
}

// Runs on the main thread and calls itself again every 100 ms until the task is done, then takes
// the result and writes the file.
void FrmConstruction::FollowNet() {
  if (!netJob_.valid()) return;
  // A wait of zero only asks for the state, so the window stays responsive.
  if (netJob_.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
    const int done = netDone_.load(), total = netTotal_.load();
    // The total stays 0 until the task first reports; the starting text stays on the bar until
    // then.
    if (total > 0)
      ShowNetLine("Patron : dépliage, " + std::to_string(done) + " faces sur " + std::to_string(total) + "…", done, total);
    // With this as context, Qt drops the pending call if the window is destroyed first.
    QTimer::singleShot(100, this, [this] { FollowNet(); });
    return;
  }
  // get hands the result over once and leaves netJob_ invalid, so a further call returns at the
  // first line.
  const NetBuild build = netJob_.get();
  if (!build.layout) {
    ShowNetLine("", 0, 1);
    std::string reason = build.reason;
    // Capital by ASCII arithmetic: 'l' is 108, less 97 plus 65 gives 76, 'L'. The test leaves an
    // empty reason alone, and also one that starts with an accented letter, whose first UTF-8 byte
    // lies outside a to z.
    if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') reason[0] = char(reason[0] - 'a' + 'A');
    tell_(reason + ".");
    return;
  }
  ShowNetLine("Patron : écriture des pages…", 1, 1);
  // The pages are written here on the main thread, so the window does not react until this is
  // finished. On failure the bar is emptied before the message.
  if (const std::optional<std::string> problem = WriteNetDocument(*build.layout, netTarget_.path, netTarget_.kind, netTarget_.title)) {
    ShowNetLine("", 0, 1);
    tell_(*problem);
    return;
  }
  const std::size_t pages = build.layout->pages.size();
  ShowNetLine("Patron écrit : " + netTarget_.name + " (" + std::to_string(pages) + " pages, " +
                  std::to_string(int(build.layout->diameterMm)) + " mm)",
              1, 1);
}
