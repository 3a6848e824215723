// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/control_names.h"

#include <gtest/gtest.h>

namespace {

// Holds the table of the main window's control names and kinds, and turns a wrong name or a wrong
// kind into a test failure. Lookups scan the table from the top and compare whole names, while the
// count and index functions let a caller walk it in order. The check looks the name up first, then
// compares the kind found with those allowed, and words its message from the kind's readable name.
// The table is constant, so nothing has to be set up before a call and no state passes from one
// call to the next.
struct Control {
  const char* Name;
  ControlKind Kind;
};

// The controls of Form1 as the window's design lays them out, then its menu tree in
// display order. A control the program gains is added here with its kind.
constexpr Control kControls[] = {
    {"Form1", ControlKind::Window},
    {"pct1", ControlKind::Picture},
    {"txtN", ControlKind::TextBox},
    {"Label1", ControlKind::Label},
    {"lblN", ControlKind::Label},
    {"txta", ControlKind::TextBox},
    {"lbla", ControlKind::Label},
    {"txtb", ControlKind::TextBox},
    {"lblb", ControlKind::Label},
    {"cmdGo", ControlKind::Button},
    {"cmdEnd", ControlKind::Button},
    {"cmdStop", ControlKind::Button},
    {"csh", ControlKind::ScrollBar},
    {"txth", ControlKind::TextBox},
    {"csv", ControlKind::ScrollBar},
    {"txtv", ControlKind::TextBox},
    {"lstDensité", ControlKind::List},
    {"lstS", ControlKind::List},
    {"mnuOptions", ControlKind::MenuItem},
    {"mnuE1", ControlKind::MenuItem},
    {"mnuE2", ControlKind::MenuItem},
    {"mnuE3", ControlKind::MenuItem},
    {"mnuE4", ControlKind::MenuItem},
    {"mnuE5", ControlKind::MenuItem},
    {"mnuEf", ControlKind::MenuItem},
    {"mnuE6", ControlKind::MenuItem},
    {"mnuE7", ControlKind::MenuItem},
    {"mnuFaces", ControlKind::MenuItem},
    {"mnuColor", ControlKind::MenuItem},
    {"mnuGris", ControlKind::MenuItem},
    {"mnuArêtes", ControlKind::MenuItem},
    {"mnuNoir", ControlKind::MenuItem},
    {"mnuBlanc", ControlKind::MenuItem},
    {"mnuBmp", ControlKind::MenuItem},
    {"mnuGif", ControlKind::MenuItem},
    {"mnuSpots", ControlKind::MenuItem},
    {"mnuG3DCouleur", ControlKind::MenuItem},
    {"mnuG3DOmbre", ControlKind::MenuItem},
    {"mnu00", ControlKind::MenuItem},
    {"mnuEsccs", ControlKind::MenuItem},
    {"mnuE1a7", ControlKind::MenuItem},
    {"mnuPoz", ControlKind::MenuItem},
    {"mnuP1", ControlKind::MenuItem},
    {"mnuP2", ControlKind::MenuItem},
    {"mnuP3", ControlKind::MenuItem},
    {"mnuP5", ControlKind::MenuItem},
    {"mnuP8", ControlKind::MenuItem},
    {"mnuFormu", ControlKind::MenuItem},
    {"mnuTables", ControlKind::MenuItem},
    {"mnuDens", ControlKind::MenuItem},
    {"mnuCaract", ControlKind::MenuItem},
    {"mnuConstruction", ControlKind::MenuItem},
    {"mnuTableConstruction", ControlKind::MenuItem},
    {"mnuExportMaillage", ControlKind::MenuItem},
    {"mnuPatron", ControlKind::MenuItem},
    {"mnuMoyeux", ControlKind::MenuItem},
    {"mnuImage", ControlKind::MenuItem},
    {"mnuCopierImage", ControlKind::MenuItem},
    {"mnuEnregistrerImage", ControlKind::MenuItem},
    {"mnuImprimerImage", ControlKind::MenuItem},
    {"mnuAide", ControlKind::MenuItem},
    {"mnuHlp", ControlKind::MenuItem},
    {"mnuPrincipes", ControlKind::MenuItem},
    {"mnuUtilisation", ControlKind::MenuItem},
    {"mnuAPropos", ControlKind::MenuItem},
};

// Words for the failure messages. The switch has no default, so a compiler that warns about
// unhandled enum values can point here when a kind is added.
const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Window: return "window";
    case ControlKind::Picture: return "picture box";
    case ControlKind::TextBox: return "text box";
    case ControlKind::Label: return "label";
    case ControlKind::Button: return "command button";
    case ControlKind::ScrollBar: return "scroll bar";
    case ControlKind::List: return "list box";
    case ControlKind::MenuItem: return "menu item";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

}  // namespace

// The match is exact, accents and case included: "lstS" is found, "lsts" is not. On a miss kind is
// left as it was, so read it only after a true result.
bool FindControl(const std::string& name, ControlKind& kind) {
  for (const Control& c : kControls) {
    if (name == c.Name) {
      kind = c.Kind;
      return true;
    }
  }
  return false;
}

int ControlCount() { return static_cast<int>(std::size(kControls)); }
// The index runs from 0 to ControlCount() - 1 and is not checked, here or in ControlKindAt. The
// pointer is to a string literal, so it stays valid for the whole run.
const char* ControlNameAt(int i) { return kControls[i].Name; }
ControlKind ControlKindAt(int i) { return kControls[i].Kind; }

void ExpectControl(const std::string& name, const char* operation, std::initializer_list<ControlKind> kinds) {
  ControlKind kind{};
  if (!FindControl(name, kind)) {
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller carries on after
    // this return and must cope with the unknown name itself.
    ADD_FAILURE() << operation << "(\"" << name << "\"): the main window has no control of that name"
                  << " (tests/support/control_names.cpp lists them)";
    return;
  }
  // An empty list means any kind will do. Returning here also guarantees that the message below
  // has a first kind to name.
  if (kinds.size() == 0) return;
  for (ControlKind k : kinds) {
    if (k == kind) return;
  }
  // Only the first kind allowed is named. Click on "txtN" reports a text box, not a menu item,
  // although a command button would have passed too.
  ADD_FAILURE() << operation << "(\"" << name << "\"): " << name << " is a " << KindName(kind) << ", not a "
                << KindName(*kinds.begin());
}
