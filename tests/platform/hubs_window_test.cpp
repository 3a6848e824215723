// SPDX-License-Identifier: GPL-3.0-or-later
// «Construction › Moyeux à imprimer…» through the real window: the hubs of the dome in the
// boxes, at the cut of the construction window, written into the folder the dialog gives
// (answered by a hook), with the progress line; bad values get their message and write
// nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "core/dome_state.h"
#include "output/mesh_readers.h"
#include "platform/form1.h"
#include "platform/frm_construction.h"
#include "platform/frm_hubs.h"
#include "platform/qt_canvas.h"

namespace {

// Drives the program's main window from the boxes of a dome to the files on disk. A test fills the
// boxes, opens the hubs window through its menu, sets the folder to answer and clicks the write
// button, then looks at the folder, the messages and the progress label. The two hooks share the
// fixture's members with the test: messages and starts collect what the windows said and asked,
// and answer is read at the moment of the click, so it must be set before. The windows stay the
// same through a test, so a cut chosen earlier still applies to the next dome.
class HubsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the string must be writable and holds the real folder
    // name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "orbelo-hubs-window-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern + "/";
    // The hook is set before the start-up, so messages from that stage are collected too; they are
    // then cleared, and the tests count only their own.
    form.SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    ASSERT_TRUE(StartUp(st, form, form.Pct1()));
    messages.clear();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // The item is the object name of an action, not its caption. Its handlers run before trigger
  // returns, so the window it opens can be used at once.
  void Menu(const char* item) { form.findChild<QAction*>(QString::fromUtf8(item))->trigger(); }
  void Boxes(const char* n, const char* a, const char* b) {
    for (const auto& [box, text] : {std::pair{"txtN", n}, {"txta", a}, {"txtb", b}}) form.SetText(box, text);
  }
  // The hubs window, opened from the menu, its folder dialog answered by the test.
  FrmHubs& Hubs() {
    // The menu runs first on each call, so a test that has changed the boxes calls this again to
    // bring the window to the new dome. The window is then fetched through the construction
    // window.
    Menu("mnuMoyeux");
    FrmHubs* hubs = form.ConstructionForm()->HubsForm();
    hubs->SetFolderAsker([this](const std::string&, const std::string& start) {
      // The starting folder is recorded before the answer is given, which lets a test check both
      // where the dialog opened and how often it was asked for.
      starts.push_back(start);
      return answer;
    });
    return *hubs;
  }
  template <class T>
  T* Find(FrmHubs& hubs, const char* name) {
    return hubs.findChild<T*>(QString::fromUtf8(name));
  }
  // A folder that does not exist gives an empty list, through the error code. The names are sorted
  // because a directory is listed in no particular order.
  std::vector<std::string> Names(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir;
  DomeState st;
  Form1 form;
  // Built from st and form, so it must be declared after them.
  Form1Rules rules{st, form, form.Pct1()};
  std::vector<std::string> messages;
  std::vector<std::string> starts;
  std::optional<std::string> answer;
};

TEST_F(HubsWindowTest, TheHubsOfTheCapOfTheConstructionWindowAreWrittenWithTheirProgress) {
  // The 5/8 cap of (5, 3, 0), chosen in the construction window.
  Boxes("5", "3", "0");
  Menu("mnuTableConstruction");
  QComboBox* cut = form.ConstructionForm()->findChild<QComboBox*>("cboCoupe");
  // The old entry is selected so that the typed text replaces it; the Return key then confirms the
  // cut as a user would.
  cut->lineEdit()->selectAll();
  QTest::keyClicks(cut->lineEdit(), "5/8");
  QTest::keyClick(cut->lineEdit(), Qt::Key_Return);

  FrmHubs& hubs = Hubs();
  EXPECT_TRUE(hubs.isVisible());
  EXPECT_EQ(hubs.windowTitle().toStdString(), "Moyeux à imprimer du dôme 5-3-0");
  answer = dir + "cap";
  // The value is typed with a decimal comma, as a French user writes it.
  Find<QLineEdit>(hubs, "txtDiametre")->setText("5,5");
  Find<QPushButton>(hubs, "cmdEcrire")->click();
  // One entry means that the folder was asked for once, starting from the program's output folder.
  EXPECT_EQ(starts, std::vector<std::string>{OutputDir(st)});
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(messages.empty()) << messages.front();
  // Five types of the table, the base ring's type of four struts in its two hands.
  EXPECT_EQ(Names(dir + "cap"), (std::vector<std::string>{"moyeu_A_x30.stl", "moyeu_B_x10.stl", "moyeu_C_x6.stl",
                                                           "moyeu_D1_x5.stl", "moyeu_D2_x5.stl", "moyeu_E_x5.stl",
                                                           "moyeux.txt", "moyeux_plateau.stl"}));
  // The six pieces are the files A, B, C, D1, D2 and E: both hands of a type count, while the
  // plate and the text list do not.
  const std::string progress = Find<QLabel>(hubs, "lblProgression")->text().toStdString();
  EXPECT_NE(progress.find("6 pièces écrites dans " + dir + "cap"), std::string::npos) << progress;
  // The mesh check is an extra that depends on an external tool; without it the test still checks
  // the names and the progress.
  if (HaveTool("admesh")) {
    for (const std::string& name : Names(dir + "cap")) {
      if (name.find(".stl") == std::string::npos) continue;
      SCOPED_TRACE(name);
      std::map<std::string, double> report = AdmeshReport(dir + "cap/" + name);
      // The sum counts the repairs the tool had to make, so zero means that the mesh was closed
      // and consistently oriented as written.
      EXPECT_EQ(report["Facets removed"] + report["Facets added"] + report["Normals fixed"] + report["Edges fixed"], 0);
      // A positive volume shows that the facets face outwards; a mesh turned inside out would give
      // a negative one.
      EXPECT_GT(report["Volume"], 0);
    }
  }

  // The dual of (4, 2, 1) at step 7, the cut still 5/8.
  Boxes("4", "2", "1");
  Menu("mnuE7");
  FrmHubs& dual = Hubs();
  EXPECT_EQ(dual.windowTitle().toStdString(), "Moyeux à imprimer du dôme 4-2-1 (dual)");
  answer = dir + "dual";
  Find<QPushButton>(dual, "cmdEcrire")->click();
  EXPECT_TRUE(messages.empty());
  // The text list and the plate account for two names, so more than three leaves at least two hub
  // files.
  EXPECT_GT(Names(dir + "dual").size(), 3u);
}

TEST_F(HubsWindowTest, TheWholeSpheresOfTwoDomesAreWrittenFromTheWindow) {
  // A dome of density T has 10T + 2 hubs on the icosahedron, 4T + 2 on the octahedron, the
  // N-way ones at its corners: (5, 2, 0), T = 4: 30 + 12; (4, 2, 1), T = 7: 24 + 6.
  const struct {
    const char *n, *a, *b;
    std::vector<std::string> files;
  } domes[] = {{"5", "2", "0", {"moyeu_A_x30.stl", "moyeu_B_x12.stl", "moyeux.txt", "moyeux_plateau.stl"}},
               {"4", "2", "1", {"moyeu_A_x24.stl", "moyeu_B_x6.stl", "moyeux.txt", "moyeux_plateau.stl"}}};
  for (const auto& d : domes) {
    SCOPED_TRACE(std::string(d.n) + d.a + d.b);
    Boxes(d.n, d.a, d.b);
    answer = dir + d.n + d.a + d.b;
    // The window is opened again for each dome, after its boxes were filled.
    Find<QPushButton>(Hubs(), "cmdEcrire")->click();
    EXPECT_EQ(Names(*answer), d.files);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(HubsWindowTest, TheFolderDialogReopensWhereItWasLeftWhenTheSettingsKeepIt) {
  // Without this call the folders are not kept, so it comes before the first dialog.
  form.KeepDialogFolders();
  Boxes("3", "1", "0");
  answer = dir + "tetra";
  Find<QPushButton>(Hubs(), "cmdEcrire")->click();
  Find<QPushButton>(Hubs(), "cmdEcrire")->click();
  // The first dialog starts in the output folder and the second in the folder answered the first
  // time.
  EXPECT_EQ(starts, (std::vector<std::string>{OutputDir(st), dir + "tetra"}));
  EXPECT_EQ(form.DialogFolders()["Dossier des moyeux à imprimer"], dir + "tetra");
  EXPECT_TRUE(messages.empty());
}

TEST_F(HubsWindowTest, BadValuesGetTheirMessageAndWriteNothing) {
  Boxes("5", "2", "0");
  FrmHubs& hubs = Hubs();
  answer = dir + "rien";
  // Each pass first restores three valid values and then spoils one, so each message can come only
  // from the box under test.
  for (const auto& [box, typed] : {std::pair{"txtDiametre", "0"}, {"txtProfondeur", "-2"}, {"txtParoi", "épais"}}) {
    Find<QLineEdit>(hubs, "txtDiametre")->setText("6");
    Find<QLineEdit>(hubs, "txtProfondeur")->setText("15");
    Find<QLineEdit>(hubs, "txtParoi")->setText("2");
    Find<QLineEdit>(hubs, box)->setText(QString::fromUtf8(typed));
    Find<QPushButton>(hubs, "cmdEcrire")->click();
  }
  // The count is asserted before the messages are indexed, and it also shows that each bad value
  // gave exactly one message.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], "Le diamètre des entretoises doit dépasser 0 mm sans aller au-delà de 50 mm.\rDésolé !");
  EXPECT_EQ(messages[1], "La profondeur des douilles doit dépasser 0 mm sans aller au-delà de 100 mm.\rDésolé !");
  EXPECT_EQ(messages[2], "L'épaisseur de paroi « épais » n'est pas un nombre de millimètres.\rDésolé !");
  EXPECT_TRUE(starts.empty());  // refused before the folder is asked
  EXPECT_FALSE(std::filesystem::exists(dir + "rien"));

  // Bores that cannot fit: the folder is asked, then nothing is written.
  Find<QLineEdit>(hubs, "txtDiametre")->setText("48");
  // A diameter of 48 and a depth of 100 stay within the limits of 50 and 100 named above, so the
  // refusal comes from the bores taken together and not from a single box.
  Find<QLineEdit>(hubs, "txtProfondeur")->setText("100");
  Find<QLineEdit>(hubs, "txtParoi")->setText("20");
  Find<QPushButton>(hubs, "cmdEcrire")->click();
  // The three earlier messages are still in the list, so the new one is the fourth.
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_NE(messages[3].find("ne tiennent pas"), std::string::npos) << messages[3];
  EXPECT_FALSE(std::filesystem::exists(dir + "rien"));
  EXPECT_EQ(Find<QLabel>(hubs, "lblProgression")->text().toStdString(), "Aucun fichier écrit.");
}

}  // namespace
