// The reading of a and b from their text boxes: the input is the text of txta, a line
// end, then the text of txtb. Whatever is typed, the values kept are a lattice the
// program can build, the boxes show them, and every refusal is a message of its own.

#include <cmath>
#include <string>

#include "core/numbers.h"
#include "fuzz_check.h"
#include "geometry/lattice.h"
#include "support/fake_window.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The whole number a box shows, as the program reads it back.
int Shown(const FakeWindow& win, const char* box) {
  const auto value = ParseNumber(win.Text(box));
  FUZZ_CHECK(value.has_value());
  return static_cast<int>(RoundHalfEven(*value));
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
  std::int16_t a = -1, b = -1;
  CheckLatticeParameters(st, win, a, b);

  FUZZ_CHECK(a >= 1 && a <= st.MaxA);
  FUZZ_CHECK(b >= 0 && b <= a);
  FUZZ_CHECK(a * a + a * b + b * b <= kLatticeDensityLimit);
  FUZZ_CHECK(Shown(win, "txta") == a);
  FUZZ_CHECK(Shown(win, "txtb") == b);

  // One message at most for a, and for b one for its own value and one for the density.
  FUZZ_CHECK(win.Messages.size() <= 3);
  for (const std::string& message : win.Messages) FUZZ_CHECK(EndsWith(message, "\rDésolé !"));
  // Without a message the boxes keep what was typed.
  if (win.Messages.empty()) FUZZ_CHECK(win.Text("txta") == typedA && win.Text("txtb") == typedB);
  return 0;
}
