// SPDX-License-Identifier: GPL-3.0-or-later
// The reading of a and b from their text boxes: the input is the text of txta, a line
// end, then the text of txtb. Whatever is typed, the values kept are a lattice the
// program can build, the boxes show them, and every refusal is a message of its own.

#include <cmath>
#include <string>

#include "core/numbers.h"
#include "fuzz_check.h"
#include "app/draw_command.h"
#include "geometry/dome_parameters.h"
#include "support/fake_window.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The whole number a box shows, as the program reads it back.
int Shown(const FakeWindow& win, const char* box) {
  const auto value = ParseNumber(win.Text(box));
  FUZZ_CHECK(value.has_value() && std::isfinite(*value) && std::fabs(*value) < 100000);
  return static_cast<int>(RoundHalfEven(*value));
}

// A decimal number as a user writes it, however large or small: blanks or tabs around it,
// a sign, digits with a point or a comma (at least one digit), an exponent.
bool IsNumberText(const std::string& text) {
  std::size_t i = 0, end = text.size();
  while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
  while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < end && text[i] >= '0' && text[i] <= '9') ++i;
    return i > from;
  };
  if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
  bool any = digits();
  if (i < end && (text[i] == '.' || text[i] == ',')) {
    ++i;
    any = digits() || any;
  }
  if (!any) return false;
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == end;
}

bool SaysNotANumber(const std::string& message, char box) {
  return message.rfind(std::string("Le paramètre ") + box + " doit être un nombre !", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\n');
  const std::string typedA = input.substr(0, cut);
  const std::string typedB = cut == std::string::npos ? std::string() : input.substr(cut + 1);

  DomeState st;
  FakeWindow win;
  win.Type("txta", typedA);
  win.Type("txtb", typedB);
  st.LatticeA = st.LatticeB = -1;
  ReadLatticeBoxes(st, win);
  const int a = st.LatticeA, b = st.LatticeB;

  FUZZ_CHECK(a >= 1 && a <= st.MaxA);
  FUZZ_CHECK(b >= 0 && b <= a);
  FUZZ_CHECK(a * a + a * b + b * b <= kLatticeDensityLimit);
  FUZZ_CHECK(Shown(win, "txta") == a);
  FUZZ_CHECK(Shown(win, "txtb") == b);

  // One refusal at most for a, and for b one for its own value and one for the density;
  // besides them, a note for a box whose number was taken to its nearest whole number, and
  // then only for a number the box keeps.
  std::size_t refusals = 0;
  for (const std::string& message : win.Messages) {
    if (EndsWith(message, "\rDésolé !")) {
      ++refusals;
      continue;
    }
    const char box = message.empty() ? '?' : message[0];
    FUZZ_CHECK((box == 'a' || box == 'b') && message.find(" n'est pas un nombre entier : le dôme est celui de ") != std::string::npos);
    FUZZ_CHECK(IsNumberText(box == 'a' ? typedA : typedB));
    FUZZ_CHECK(Shown(win, box == 'a' ? "txta" : "txtb") == (box == 'a' ? a : b));
  }
  FUZZ_CHECK(refusals <= 3 && win.Messages.size() <= refusals + 2);
  // A number, even one far out of range, is refused for its value, never as text; a text
  // that is no number is refused as text, first of all for a.
  for (const std::string& message : win.Messages) {
    if (IsNumberText(typedA)) FUZZ_CHECK(!SaysNotANumber(message, 'a'));
    if (IsNumberText(typedB)) FUZZ_CHECK(!SaysNotANumber(message, 'b'));
  }
  if (!IsNumberText(typedA)) FUZZ_CHECK(!win.Messages.empty() && SaysNotANumber(win.Messages.front(), 'a'));
  if (!IsNumberText(typedB)) {
    bool told = false;
    for (const std::string& message : win.Messages) told = told || SaysNotANumber(message, 'b');
    FUZZ_CHECK(told);
  }

  // Without a refusal the boxes keep what was typed.
  if (refusals == 0) FUZZ_CHECK(win.Text("txta") == typedA && win.Text("txtb") == typedB);
  return 0;
}
