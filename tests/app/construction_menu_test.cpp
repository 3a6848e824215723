// SPDX-License-Identifier: GPL-3.0-or-later
// The «Construction» menu reads the dome from the boxes N, a and b and the shape from the
// step chosen, and refuses a dome the program cannot build with a message.
#include <gtest/gtest.h>

#include "app/draw_command.h"
#include "app_fixture.h"

namespace {

using ConstructionMenu = StartedProgram;
using Call = FakeConstructionWindow::Call;

TEST_F(ConstructionMenu, BothItemsTakeTheDomeOfTheBoxesAndTheShapeOfTheStep) {
  PlaceText("txtN", "4");
  PlaceText("txta", " 7 ");
  PlaceText("txtb", "2");
  win.Click("mnuTableConstruction");
  win.Click("mnuExportMaillage");
  win.Click("mnuE7");
  win.Click("mnuTableConstruction");
  win.Click("mnuExportMaillage");
  // All seven steps in turn end on step 7, but no single step is chosen: the normal dome.
  win.Click("mnuE1a7");
  win.Click("mnuExportMaillage");
  const std::vector<Call> shown = {{4, 7, 2, false}, {4, 7, 2, true}};
  const std::vector<Call> exported = {{4, 7, 2, false}, {4, 7, 2, true}, {4, 7, 2, false}};
  EXPECT_EQ(win.ConstructionForm.Shown, shown);
  EXPECT_EQ(win.ConstructionForm.Exported, exported);
  EXPECT_TRUE(win.Messages.empty());
}

TEST_F(ConstructionMenu, ThePaperModelIsOfTheDomeInTheBoxesOrItsDualAtStepSeven) {
  PlaceText("txtN", "5");
  PlaceText("txta", "3");
  PlaceText("txtb", "0");
  win.Click("mnuPatron");
  win.Click("mnuE7");
  win.Click("mnuPatron");
  const std::vector<Call> printed = {{5, 3, 0, false}, {5, 3, 0, true}};
  EXPECT_EQ(win.ConstructionForm.Printed, printed);
  EXPECT_EQ(win.ConstructionForm.Folder, st.AppDir);
  PlaceText("txta", "0");
  win.Click("mnuPatron");
  EXPECT_EQ(win.Messages, std::vector<std::string>{"a doit être un entier de 1 à 33.\rDésolé !"});
  EXPECT_EQ(win.ConstructionForm.Printed.size(), 2u);
}

TEST_F(ConstructionMenu, TheDialogsStartWhereTheProgramWritesItsFiles) {
  win.Click("mnuTableConstruction");
  EXPECT_EQ(win.ConstructionForm.Folder, st.AppDir);
  // A program folder that cannot be written sends the files to the user's documents.
  st.UserFilesDir = "/home/someone/Documents/Orbelo/";
  win.Click("mnuExportMaillage");
  EXPECT_EQ(win.ConstructionForm.Folder, "/home/someone/Documents/Orbelo/");
  win.Click("mnuTableConstruction");
  EXPECT_EQ(win.ConstructionForm.Folder, "/home/someone/Documents/Orbelo/");
}

// «2.5» in a box: the menu, like «Dessiner !», takes the nearest whole number (halves to
// even) and says so, in the same words.
TEST_F(ConstructionMenu, ANumberThatIsNotWholeIsTakenAsTheDrawCommandTakesItAndSaidSo) {
  const struct {
    const char *a, *b;
    int takenA, takenB;
    std::vector<std::string> notes;
  } cases[] = {
      {"2.5", "0", 2, 0, {"a = « 2.5 » n'est pas un nombre entier : le dôme est celui de a = 2, l'entier le plus proche."}},
      {"3,5", "1.5", 4, 2,
       {"a = « 3,5 » n'est pas un nombre entier : le dôme est celui de a = 4, l'entier le plus proche.",
        "b = « 1.5 » n'est pas un nombre entier : le dôme est celui de b = 2, l'entier le plus proche."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    PlaceText("txtN", "5");
    PlaceText("txta", c.a);
    PlaceText("txtb", c.b);
    win.Messages.clear();
    win.ConstructionForm.Shown.clear();
    win.Click("mnuTableConstruction");
    EXPECT_EQ(win.Messages, c.notes);
    ASSERT_EQ(win.ConstructionForm.Shown.size(), 1u);
    EXPECT_EQ(win.ConstructionForm.Shown[0], (Call{5, c.takenA, c.takenB, false}));

    // The Draw command draws the same dome and says the same.
    win.Messages.clear();
    DrawCommand(st, win, canvas);
    EXPECT_EQ(win.Messages, c.notes);
    EXPECT_EQ(st.LatticeA, c.takenA);
    EXPECT_EQ(st.LatticeB, c.takenB);
    EXPECT_EQ(win.Text("txta"), c.a) << "the box stays as typed";
  }
}

TEST_F(ConstructionMenu, ABoxThatNamesNoDomeGetsAMessageAndNothingOpens) {
  const struct {
    const char *n, *a, *b, *message;
  } cases[] = {
      {"6", "3", "1", "N doit valoir 3, 4 ou 5.\rDésolé !"},
      {"5", "0", "0", "a doit être un entier de 1 à 33.\rDésolé !"},
      {"5", "34", "0", "a doit être un entier de 1 à 33.\rDésolé !"},
      {"5", "1e9", "0", "a doit être un entier de 1 à 33.\rDésolé !"},
      {"5", "3", "4", "b doit être un entier de 0 à a.\rDésolé !"},
      {"5", "20", "19", "a² + ab + b² ne peut pas dépasser 1092.\rDésolé !"},
      {"5", "3", "", "b doit être un nombre entier, pas «  ».\rDésolé !"},
      {"cinq", "3", "1", "N doit être un nombre entier, pas « cinq ».\rDésolé !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.n) + " " + c.a + " " + c.b);
    PlaceText("txtN", c.n);
    PlaceText("txta", c.a);
    PlaceText("txtb", c.b);
    for (const char* item : {"mnuTableConstruction", "mnuExportMaillage"}) {
      win.Messages.clear();
      win.Click(item);
      EXPECT_EQ(win.Messages, std::vector<std::string>{c.message}) << item;
    }
    // The boxes are left as typed: the user mends them.
    EXPECT_EQ(win.Text("txta"), c.a);
  }
  EXPECT_TRUE(win.ConstructionForm.Shown.empty());
  EXPECT_TRUE(win.ConstructionForm.Exported.empty());
}

}  // namespace
