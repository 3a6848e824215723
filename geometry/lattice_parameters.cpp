/*
 * Checks a and b in the boxes of the window, and separately checks N, a and b given as integers.
 * The window check handles a first, then b against the accepted a, then the density; each refusal
 * shows its message and rewrites its box before the next test. The integer check touches no window
 * and returns the first broken rule as text.
 */
#include "geometry/lattice.h"

#include <climits>
#include <optional>

#include "core/numbers.h"

namespace {

constexpr const char* kSorry = "\rDésolé !";
constexpr const char* kANegative = "a ne peut pas être négatif !";
constexpr const char* kATooLarge =
    "Pour éviter des temps de calcul excessifs, le paramètre a ne peut pas dépasser ";
constexpr const char* kBNegative = "b ne peut pas être négatif !";
constexpr const char* kBAboveA = "b ne peut pas dépasser a !";
constexpr const char* kCapacity =
    "La capacité-mémoire du programme ne permet pas que la quantité a² + ab + b² dépasse ";
constexpr const char* kANotANumber = "Le paramètre a doit être un nombre !";
constexpr const char* kBNotANumber = "Le paramètre b doit être un nombre !";

void Tell(Window& win, const std::string& reason) { win.ShowMessage(reason + kSorry); }

// The box's number taken to the nearest integer (halves to even). A number beyond the
// 16-bit range counts as the extreme of its sign, so it is refused as too large or as
// negative instead of wrapping round. No value when the text is not a number.
std::optional<int> ReadWhole(const Window& win, const std::string& box) {
  const std::optional<double> value = ParseNumber(win.Text(box));
  if (!value) return std::nullopt;
  const std::optional<std::int16_t> whole = ToInt16(*value);
  if (whole) return *whole;
  // The extremes lie outside the 16-bit range of a and b, so the callers' comparisons refuse them
  // before any cast back to 16 bits.
  return *value < 0 ? INT_MIN : INT_MAX;
}

}  // namespace

// On return a and b hold accepted or replaced values, whatever was typed. MaxA from the state is
// the upper bound of a here.
void CheckLatticeParameters(DomeState& st, Window& win, std::int16_t& a, std::int16_t& b) {
  const std::optional<int> readA = ReadWhole(win, "txta");
  if (!readA) {
    Tell(win, kANotANumber);
    win.SetText("txta", "1");
    a = 1;
  } else if (*readA <= 0) {
    Tell(win, kANegative);
    win.SetText("txta", "1");
    a = 1;
  } else if (*readA > st.MaxA) {
    Tell(win, kATooLarge + std::to_string(st.MaxA) + " !");
    win.SetText("txta", "1");
    a = 1;
  } else {
    a = static_cast<std::int16_t>(*readA);
  }

  const std::optional<int> readB = ReadWhole(win, "txtb");
  if (!readB) {
    Tell(win, kBNotANumber);
    win.SetText("txtb", "0");
    b = 0;
  } else if (*readB < 0) {
    Tell(win, kBNegative);
    win.SetText("txtb", "0");
    b = 0;
  } else {
    // a is already settled, so a refused a, now 1, makes a typed b of 3 too large.
    if (*readB > a) {
      Tell(win, kBAboveA);
      // Reads the box again instead of formatting a, so b shows the same text as a, even one like
      // "2.6" that counts as 3.
      win.SetText("txtb", win.Text("txta"));
      b = a;
    } else {
      b = static_cast<std::int16_t>(*readB);
    }
    // Comes after b may have been lowered, so two messages can follow each other: 20 and 25 give b
    // = 20, then the density 1200 puts b to 0.
    if (a * a + b * a + b * b > kLatticeDensityLimit) {
      Tell(win, kCapacity + std::to_string(kLatticeDensityLimit) + " !");
      win.SetText("txtb", "0");
      b = 0;
    }
  }

  win.Redraw("txta");
  win.Redraw("txtb");
}

std::optional<std::string> DomeParametersReason(int facesPerVertex, int a, int b) {
  if (facesPerVertex < 3 || facesPerVertex > 5) return std::string("N doit valoir 3, 4 ou 5");
  if (a < 1 || a > kLargestLatticeA) return "a doit être un entier de 1 à " + std::to_string(kLargestLatticeA);
  if (b < 0 || b > a) return std::string("b doit être un entier de 0 à a");
  // By now a is at most 33 and b at most a, so the sum is at most 3267 and cannot overflow.
  if (a * a + a * b + b * b > kLatticeDensityLimit)
    return "a² + ab + b² ne peut pas dépasser " + std::to_string(kLatticeDensityLimit);
  return std::nullopt;
}
