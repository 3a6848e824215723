// SPDX-License-Identifier: GPL-3.0-or-later
// The «Construction» menu through the real window: the table window of the dome in the
// boxes, its radius, cut and shape, its CSV file, and the mesh file dialog, with the save
// dialogs answered by a hook.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "construction/table_command.h"
#include "core/dome_state.h"
#include "output/mesh_readers.h"
#include "platform/form1.h"
#include "platform/frm_construction.h"
#include "platform/qt_canvas.h"

namespace {

std::filesystem::path U8(const std::string& name) { return std::filesystem::path(std::u8string(name.begin(), name.end())); }

class ConstructionWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbelo-construction-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern + "/";
    form.SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    form.SetFileAsker([this](const FileQuestion& question) {
      questions.push_back(question);
      return answer;
    });
    ASSERT_TRUE(StartUp(st, form, form.Pct1()));
    messages.clear();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(U8(dir), ec);
  }

  void Menu(const char* item) { form.findChild<QAction*>(QString::fromUtf8(item))->trigger(); }
  void Boxes(const char* n, const char* a, const char* b) {
    for (const auto& [box, text] : {std::pair{"txtN", n}, {"txta", a}, {"txtb", b}}) form.SetText(box, text);
  }
  FrmConstruction& Window() { return *form.ConstructionForm(); }
  template <class T>
  T* Find(const char* name) {
    return Window().findChild<T*>(QString::fromUtf8(name));
  }
  // Types into a box of the construction window and presses Enter.
  void Enter(QLineEdit* box, const char* text) {
    box->selectAll();
    QTest::keyClicks(box, QString::fromUtf8(text));
    QTest::keyClick(box, Qt::Key_Return);
  }
  // The cell of a table of the window, found by its row's type and its column's heading.
  std::string Cell(const char* table, const std::string& type, const std::string& heading) {
    auto* t = Find<QTableWidget>(table);
    if (!t) return "(no table)";
    int column = -1;
    for (int c = 0; c < t->columnCount(); ++c)
      if (t->horizontalHeaderItem(c)->text().toStdString() == heading) column = c;
    if (column < 0) return "(no column)";
    for (int r = 0; r < t->rowCount(); ++r)
      if (t->item(r, 0)->text().toStdString() == type) return t->item(r, column)->text().toStdString();
    return "(no row)";
  }
  std::vector<std::string> Tabs() {
    std::vector<std::string> tabs;
    auto* tabWidget = Find<QTabWidget>("tabTables");
    for (int i = 0; i < tabWidget->count(); ++i) tabs.push_back(tabWidget->tabText(i).toStdString());
    return tabs;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(U8(dir))) {
      const std::u8string n = e.path().filename().u8string();
      names.emplace_back(n.begin(), n.end());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string CommandCsv(std::vector<std::string> words, std::map<std::string, std::string> values, bool dual) {
    CommandArgs args;
    args.command = "table";
    args.words = std::move(words);
    args.values = std::move(values);
    if (dual) args.flags.insert("dual");
    std::ostringstream out, err;
    EXPECT_EQ(RunTableCommand(args, out, err), 0) << err.str();
    return out.str();
  }

  std::string dir;
  DomeState st;
  Form1 form;
  Form1Rules rules{st, form, form.Pct1()};
  std::vector<std::string> messages;
  std::vector<FileQuestion> questions;
  std::optional<std::string> answer;
};

TEST_F(ConstructionWindowTest, TheMenuOpensTheTableOfTheDomeInTheBoxes) {
  EXPECT_EQ(form.ConstructionForm(), nullptr);
  Boxes("5", "2", "0");
  Menu("mnuTableConstruction");
  ASSERT_NE(form.ConstructionForm(), nullptr);
  EXPECT_TRUE(Window().isVisible());
  EXPECT_EQ(Window().windowTitle().toStdString(), "Table de construction du dôme 5-2-0");
  EXPECT_EQ(Tabs(), (std::vector<std::string>{"Dôme", "Entretoises", "Moyeux", "Panneaux"}));
  // The naming, and the 2V struts of the builders' tables at 1 m.
  EXPECT_EQ(Cell("tblDôme", "classe", "description"), "I");
  EXPECT_EQ(Cell("tblDôme", "fréquence", "description"), "2V");
  EXPECT_EQ(Cell("tblDôme", "densité T", "nombre"), "4");
  EXPECT_EQ(Cell("tblDôme", "faces F de la sphère", "nombre"), "80");
  EXPECT_EQ(Cell("tblEntretoises", "A", "facteur de corde"), "0.54653");
  EXPECT_EQ(Cell("tblEntretoises", "B", "facteur de corde"), "0.61803");
  EXPECT_EQ(Cell("tblEntretoises", "A", "longueur (mm)"), "546.5");
  EXPECT_EQ(Cell("tblMoyeux", "5 × A", "nombre"), "12");
  EXPECT_TRUE(messages.empty());

  // A radius with a comma; then a bad one, refused with a message, the old one kept.
  auto* radius = Find<QLineEdit>("txtRayon");
  Enter(radius, "2,5");
  EXPECT_EQ(Cell("tblEntretoises", "A", "longueur (mm)"), "1366.3");
  Enter(radius, "deux");
  EXPECT_EQ(messages, std::vector<std::string>{"Rayon incorrect « deux » : un nombre de mètres de 0,001 à 1 000 000, "
                                               "avec un point ou une virgule.\rLe rayon reste 2,5 m."});
  EXPECT_EQ(radius->text().toStdString(), "2,5");
  EXPECT_EQ(Cell("tblEntretoises", "A", "longueur (mm)"), "1366.3");

  // The hemisphere, typed; 5/8 from the list; a bad cut keeps 5/8.
  auto* cut = Find<QComboBox>("cboCoupe");
  Enter(cut->lineEdit(), "1/2");
  EXPECT_EQ(Cell("tblDôme", "panneaux", "nombre"), "40");
  EXPECT_EQ(Cell("tblDôme", "moyeux", "nombre"), "26");
  emit cut->textActivated(QStringLiteral("5/8"));
  EXPECT_EQ(Cell("tblDôme", "coupe", "description"), "5/8 de la hauteur");
  messages.clear();
  Enter(cut->lineEdit(), "3/2");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].substr(messages[0].find('\r')), "\rLa coupe reste 5/8.");
  EXPECT_EQ(cut->currentText().toStdString(), "5/8");
  EXPECT_EQ(Cell("tblDôme", "coupe", "description"), "5/8 de la hauteur");

  // Opened again on another dome with step 7: it follows, keeping the radius and the cut.
  Window().hide();
  Boxes("5", "3", "1");
  Menu("mnuE7");
  Menu("mnuTableConstruction");
  EXPECT_TRUE(Window().isVisible());
  EXPECT_EQ(Window().windowTitle().toStdString(), "Table de construction du dôme 5-3-1 (dual)");
  EXPECT_EQ(Tabs().back(), "Faces");
  EXPECT_EQ(Cell("tblDôme", "classe", "description"), "III, main droite");
  EXPECT_EQ(Cell("tblDôme", "rayon (m)", "description"), "2.5");
  EXPECT_EQ(Cell("tblDôme", "coupe", "description"), "5/8 de la hauteur");
  // The shape can be changed in the window.
  Find<QComboBox>("cboForme")->setCurrentIndex(0);
  EXPECT_EQ(Tabs().back(), "Panneaux");
}

TEST_F(ConstructionWindowTest, TheCsvFileIsTheCommandsTableWrittenWhereTheDialogSays) {
  Boxes("5", "3", "0");
  Menu("mnuTableConstruction");
  Enter(Find<QLineEdit>("txtRayon"), "1.5");
  Enter(Find<QComboBox>("cboCoupe")->lineEdit(), "5/8");
  answer = dir + "table.csv";
  Find<QPushButton>("cmdCsv")->click();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].proposed, OutputDir(st) + "Dôme_5-3-0_construction.csv");
  EXPECT_EQ(ReadAll(dir + "table.csv"), CommandCsv({"5", "3", "0"}, {{"radius", "1.5"}, {"cut", "5/8"}}, false));
  EXPECT_TRUE(messages.empty());

  // A cancelled dialog writes nothing; a folder that cannot be written says so and
  // leaves nothing. A regular file stands where the folder should be, for root as well.
  answer.reset();
  Find<QPushButton>("cmdCsv")->click();
  std::ofstream(U8(dir + "plain")) << "a file";
  answer = dir + "plain/table.csv";
  Find<QPushButton>("cmdCsv")->click();
  EXPECT_EQ(messages, std::vector<std::string>{"Le fichier \"table.csv\" n'a pas pu être écrit dans le répertoire \"" +
                                               dir + "plain/\" (répertoire protégé en écriture, absent, ou disque "
                                               "plein ?).\rDésolé !"});
  EXPECT_EQ(Names(), (std::vector<std::string>{"plain", "table.csv"}));
}

TEST_F(ConstructionWindowTest, TheMeshDialogWritesTheDomeAtTheRadiusAndCutOfTheTable) {
  // Without the table window ever shown: the whole sphere at 1 m, OBJ offered first.
  Boxes("5", "1", "0");
  answer = dir + "ico.obj";
  Menu("mnuExportMaillage");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].proposed, OutputDir(st) + "Dôme_5-1-0.obj");
  EXPECT_FALSE(form.ConstructionForm()->isVisible());
  ReadSolid ico = ParseObj(ReadAll(dir + "ico.obj"));
  EXPECT_EQ(ico.points.size(), 12u);
  EXPECT_EQ(ico.faces.size(), 20u);

  // Step 7: the dual, a dodecahedron, in the ending chosen last.
  Menu("mnuE7");
  answer = dir + "dodeca.stl";
  Menu("mnuExportMaillage");
  answer = dir + "dodeca.off";
  Menu("mnuExportMaillage");
  EXPECT_EQ(questions[1].proposed, OutputDir(st) + "Dôme_5-1-0_Dual.obj");
  EXPECT_EQ(questions[2].proposed, OutputDir(st) + "Dôme_5-1-0_Dual.stl");
  if (HaveTool("assimp")) {
    const SolidCheck dodeca = CheckSolid(ReadWithAssimp(dir + "dodeca.off", dir));
    EXPECT_EQ(dodeca.vertices, 20);
    EXPECT_EQ(dodeca.faces, 12);
    EXPECT_EQ(dodeca.inwardFaces, 0);
  }

  // The radius and the cut of the table window: the hemisphere of 2V at 2 m.
  Menu("mnuE6");
  Boxes("5", "2", "0");
  Menu("mnuTableConstruction");
  Enter(Find<QLineEdit>("txtRayon"), "2");
  Enter(Find<QComboBox>("cboCoupe")->lineEdit(), "1/2");
  answer = dir + "cap.obj";
  Menu("mnuExportMaillage");
  const ReadSolid cap = ParseObj(ReadAll(dir + "cap.obj"));
  EXPECT_EQ(cap.points.size(), 26u);
  EXPECT_EQ(cap.faces.size(), 40u);
  for (const auto& p : cap.points) EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 2.0, 1e-6);
  EXPECT_TRUE(messages.empty());

  // The window's own shape, the dual, while step 6 is the step chosen: the dual's cap is
  // proposed under its name and written, whole hexagons and pentagons.
  Find<QComboBox>("cboForme")->setCurrentIndex(1);
  answer = dir + "cap-dual.obj";
  Menu("mnuExportMaillage");
  EXPECT_EQ(questions.back().proposed, OutputDir(st) + "Dôme_5-2-0_Dual.obj");
  const ReadSolid dualCap = ParseObj(ReadAll(dir + "cap-dual.obj"));
  EXPECT_NE(dualCap.faces.size(), cap.faces.size());
  for (const auto& f : dualCap.faces) EXPECT_GE(f.size(), 5u) << "hexagons and pentagons, no triangle";
  // Closed, the window no longer chooses: the boxes and step 6 do.
  Window().close();
  answer = dir + "closed.obj";
  Menu("mnuExportMaillage");
  EXPECT_EQ(questions.back().proposed, OutputDir(st) + "Dôme_5-2-0.obj");
  EXPECT_EQ(ParseObj(ReadAll(dir + "closed.obj")).faces.size(), cap.faces.size());
  Find<QComboBox>("cboForme")->setCurrentIndex(0);
  Boxes("5", "2", "0");
  Menu("mnuTableConstruction");
  EXPECT_TRUE(messages.empty());

  // A bad ending and a folder that cannot be written each get their message; nothing is written.
  const std::vector<std::string> before = Names();
  std::ofstream(U8(dir + "plain")) << "a file";
  answer = dir + "cap.g3d";
  Menu("mnuExportMaillage");
  answer = dir + "plain/cap.stl";
  Menu("mnuExportMaillage");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Le fichier \"cap.g3d\" n'a pas une terminaison de maillage connue : choisissez .obj, .stl "
                         "ou .off.\rDésolé !");
  EXPECT_EQ(messages[1], "Le fichier \"cap.stl\" n'a pas pu être écrit dans le répertoire \"" + dir +
                             "plain/\" (répertoire protégé en écriture, absent, ou disque plein ?).\rDésolé !");
  std::vector<std::string> after = before;
  after.push_back("plain");
  std::sort(after.begin(), after.end());
  EXPECT_EQ(Names(), after);
}

TEST_F(ConstructionWindowTest, EveryChoiceAndButtonHasItsOwnAltLetterAndQuittingClosesTheWindow) {
  Menu("mnuTableConstruction");
  std::map<QString, std::string> letters;
  auto take = [&](const QString& text, const std::string& what, QWidget* target) {
    const QKeySequence key = QKeySequence::mnemonic(text);
    EXPECT_FALSE(key.isEmpty()) << what;
    EXPECT_TRUE(letters.emplace(key.toString(), what).second) << what << " shares " << key.toString().toStdString();
    EXPECT_NE(target, nullptr) << what;
  };
  for (QLabel* label : Window().findChildren<QLabel*>()) take(label->text(), label->text().toStdString(), label->buddy());
  for (QPushButton* button : Window().findChildren<QPushButton*>()) take(button->text(), button->text().toStdString(), button);
  EXPECT_EQ(letters.size(), 5u);  // radius, cut, shape, CSV, close

  form.Quit();
  EXPECT_FALSE(Window().isVisible());
}

TEST_F(ConstructionWindowTest, ABadDomeInTheBoxesOpensNothing) {
  Boxes("5", "34", "0");
  Menu("mnuTableConstruction");
  Menu("mnuExportMaillage");
  EXPECT_EQ(messages, std::vector<std::string>(2, "a doit être un entier de 1 à 33.\rDésolé !"));
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(form.ConstructionForm() == nullptr || !form.ConstructionForm()->isVisible());
}

// The paper model from the menu: the dome in the boxes at the cut of the window, written
// on a helper thread while the window goes on, its progress and then its file told on the
// window's progress line.
TEST_F(ConstructionWindowTest, ThePaperModelIsWrittenAtTheCutOfTheWindowWithItsProgressTold) {
  Boxes("5", "3", "0");
  Menu("mnuTableConstruction");
  auto* cut = Find<QComboBox>("cboCoupe");
  cut->setCurrentText("5/8");
  cut->lineEdit()->editingFinished();
  Find<QComboBox>("cboPapier")->setCurrentText("A3");
  answer = dir + "calotte";  // no ending: a PDF
  Menu("mnuPatron");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].proposed, OutputDir(st) + "Dôme_5-3-0_patron.pdf");
  // A guard against a job that never ends, not a measure of speed.
  for (int i = 0; i < 6000 && Window().NetInProgress(); ++i) QTest::qWait(10);
  ASSERT_FALSE(Window().NetInProgress());
  EXPECT_TRUE(messages.empty()) << messages.front();
  ASSERT_TRUE(std::filesystem::exists(U8(dir + "calotte.pdf")));
  const std::string line = Find<QProgressBar>("barPatron")->text().toStdString();
  EXPECT_NE(line.find("Patron écrit : calotte.pdf"), std::string::npos) << line;
  if (HaveTool("pdfinfo")) {
    const ToolRun info = RunTool("pdfinfo " + Quoted(dir + "calotte.pdf"));
    EXPECT_NE(info.output.find("(A3)"), std::string::npos) << info.output;
  }
  if (HaveTool("pdftotext")) {
    const ToolRun text = RunTool("pdftotext -l 1 " + Quoted(dir + "calotte.pdf") + " -");
    EXPECT_NE(text.output.find("Patron du dôme 5-3-0, calotte 5/8"), std::string::npos) << text.output;
  }

  // Step 7 gives the dual's; a bad diameter is refused and the largest stays.
  Menu("mnuE7");
  auto* diameter = Find<QLineEdit>("txtDiametre");
  Enter(diameter, "dix");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Diamètre incorrect « dix »"), std::string::npos) << messages[0];
  EXPECT_EQ(diameter->text().toStdString(), "");
  Enter(diameter, "150");
  answer = dir + "dual.svg";
  Menu("mnuPatron");
  EXPECT_EQ(questions[1].proposed, OutputDir(st) + "Dôme_5-3-0_Dual_patron.pdf");
  for (int i = 0; i < 6000 && Window().NetInProgress(); ++i) QTest::qWait(10);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(U8(dir + "dual-1.svg")));
  EXPECT_TRUE(std::filesystem::exists(U8(dir + "dual-2.svg")));
  EXPECT_NE(Find<QProgressBar>("barPatron")->text().toStdString().find("150 mm"), std::string::npos);

  // A name of another kind is refused.
  answer = dir + "patron.png";
  Menu("mnuPatron");
  EXPECT_FALSE(Window().NetInProgress());
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "Le nom du patron doit finir par .pdf ou .svg.");
}

}  // namespace
