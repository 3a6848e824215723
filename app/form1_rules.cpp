// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form1_rules.h"

#include "app/choice_of_n.h"
#include "app/construction_menu.h"
#include "app/menus.h"
#include "app/pick_table_row.h"
#include "app/requests.h"
#include "help/help_commands.h"
#include "app/table_menu.h"

// Passes the events of one window on to the procedures that act on the record, the window and the
// canvas, choosing by the control's name; a name that matches nothing has no effect. Only
// references are kept, so all three objects must outlive this one. The window is given this object
// here and nullptr in the destructor, so it is not left pointing at a destroyed receiver.
Form1Rules::Form1Rules(DomeState& st, Window& win, Canvas& canvas) : st_(st), win_(win), canvas_(canvas) {
  win_.SetEvents(this);
}

Form1Rules::~Form1Rules() { win_.SetEvents(nullptr); }

// The rules called here write to the box that has just changed, so this method can be entered
// again before it returns. For txtN that ends by itself: "7" is replaced by "5", which is accepted
// and refuses nothing further.
void Form1Rules::TextChanged(const std::string& box) {
  if (box == "txtN") ReadChoiceOfN(st_, win_);
  else if (box == "txth" || box == "txtv") DisplayBoxChanged(win_, box);
}

void Form1Rules::ScrollChanged(const std::string& bar) { ViewScrollChanged(st_, win_, canvas_, bar); }

void Form1Rules::CanvasResized() { RequestViewRedraw(st_, win_, canvas_); }

void Form1Rules::MenuClicked(const std::string& item) {
  // True means the item was an option and has been carried out, so the chain below sees only the
  // other names.
  if (RunOptionMenu(st_, win_, canvas_, item)) return;
  if (item == "mnuDens") ShowDensityList(st_, win_);
  else if (item == "mnuCaract") ShowCharacteristicsTable(st_, win_);
  else if (item == "mnuTableConstruction") OpenConstructionTable(st_, win_);
  else if (item == "mnuExportMaillage") ExportMeshOfTheBoxes(st_, win_);
  else if (item == "mnuPatron") PrintNetOfTheBoxes(st_, win_);
  else if (item == "mnuMoyeux") PrintableHubsOfTheBoxes(st_, win_);
  else if (item == "mnuPrincipes" || item == "mnuUtilisation" || item == "mnuAPropos" || item == "mnuFormu")
    RunHelpCommand(st_, win_, item);
}

void Form1Rules::ButtonClicked(const std::string& button) {
  if (button == "cmdGo") RequestDraw(st_, win_, canvas_);
  else if (button == "cmdEnd") win_.Quit();  // at once, nothing asked, nothing saved
  else if (button == "cmdStop") win_.StopRun();  // the run ends at its next event point
}

void Form1Rules::ButtonPressed(const std::string& button, MouseButton which) {
  if (button == "cmdGo" && which == MouseButton::Right) ToggleGifMode(st_, win_);
}

void Form1Rules::ListPicked(const std::string& list) {
  if (list == "lstDensité") PickTableRow(st_, win_, canvas_);
}
