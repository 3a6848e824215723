// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction/dome_naming.h"

// Turns a dome's numbers into French labels; ClassText builds on ClassOf, where b == 0 is tested
// first, so (0, 0) is class I.
DomeClass ClassOf(int a, int b) {
  if (b == 0) return DomeClass::One;
  if (a == b) return DomeClass::Two;
  return DomeClass::Three;
}

std::string ClassText(int a, int b) {
  switch (ClassOf(a, b)) {
    case DomeClass::One:
      return "I";
    case DomeClass::Two:
      return "II";
    case DomeClass::Three:
      break;
  }
  // Equal a and b returned above: (3, 1) reads droite, (1, 3) gauche.
  return a > b ? "III, main droite" : "III, main gauche";
}

std::string FrequencyText(int a, int b) { return std::to_string(a + b) + "V"; }

std::string PolyhedronName(int facesPerVertex) {
  switch (facesPerVertex) {
    case 3:
      return "tétraèdre";
    case 4:
      return "octaèdre";
    default:
      return "icosaèdre";
  }
}
