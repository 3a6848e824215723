// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry/dome_parameters.h"

#include <climits>
#include <cmath>

#include "core/numbers.h"

namespace {

// Starts with a carriage return so that the apology stands on its own line under the reason that
// ReadLatticeParameters puts before it.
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

constexpr const char* kOnlyThreeFourFive =
    "sont les nombres 5, 4 ou 3 (cas respectifs de l'icosaèdre, de l'octaèdre et du "
    "tétraèdre réguliers comme polyèdres générateurs des dômes géodésiques) !";
constexpr const char* kOnlyThreeFourFiveRounded =
    "sont 5, 4 ou 3 (cas respectifs de l'icosaèdre, de l'octaèdre et du "
    "tétraèdre réguliers comme polyèdres générateurs des dômes géodésiques) !";

Message Refusal(std::string text) { return Message{std::move(text), "Orbelo", MessageKind::Refusal}; }

// The box's number taken to the nearest integer (halves to even). A number beyond the
// 16-bit range counts as the extreme of its sign, so it is refused as too large or as
// negative instead of wrapping round. No value when the text is not a number.
std::optional<int> ReadWhole(const std::string& typed) {
  const std::optional<double> value = ParseNumber(typed);
  if (!value) return std::nullopt;
  const std::optional<std::int16_t> whole = ToInt16(*value);
  if (whole) return *whole;
  // The two extremes fall outside what ReadLatticeParameters accepts: 40000 does not fit 16 bits
  // and comes back as INT_MAX, above largestA, while -40000 comes back as INT_MIN and takes the
  // negative branch.
  return *value < 0 ? INT_MIN : INT_MAX;
}

}  // namespace

bool FacesPerVertexFits(int facesPerVertex) { return facesPerVertex >= 3 && facesPerVertex <= 5; }

// The products are plain int, so a and b should be bounded beforehand, as DomeParametersReason
// does. With a = 33, b = 0 gives 1089 and fits, while b = 1 gives 1089 + 33 + 1 = 1123 and does
// not.
bool LatticeDensityFits(int a, int b) { return a * a + a * b + b * b <= kLatticeDensityLimit; }

// The first broken rule is the one reported. The order matters: the bound of b relies on a being
// valid already, and the density is computed last, on values known to be small. For 5, 20, 20 the
// first three checks pass and the density 1200 is refused.
std::optional<std::string> DomeParametersReason(int facesPerVertex, int a, int b) {
  if (!FacesPerVertexFits(facesPerVertex)) return std::string("N doit valoir 3, 4 ou 5");
  if (a < 1 || a > kLargestLatticeA) return "a doit être un entier de 1 à " + std::to_string(kLargestLatticeA);
  if (b < 0 || b > a) return std::string("b doit être un entier de 0 à a");
  if (!LatticeDensityFits(a, b)) return "a² + ab + b² ne peut pas dépasser " + std::to_string(kLatticeDensityLimit);
  return std::nullopt;
}

std::optional<std::string> DomeParametersProblem(int facesPerVertex, int a, int b) {
  if (auto reason = DomeParametersReason(facesPerVertex, a, b)) return *reason + ".";
  return std::nullopt;
}

std::string NotAWholeNumberReason(const std::string& name, const std::string& quotedTyped) {
  return name + " doit être un nombre entier, pas " + quotedTyped + ".";
}

std::optional<Message> RoundedNumberNote(const std::string& name, const std::string& typed) {
  const std::optional<double> value = ParseNumber(typed);
  // Comparing with the floor tests the value, not the spelling: "2.0" is whole and gets no note,
  // while "2.5" differs from its floor 2 and gets one.
  if (!value || *value == std::floor(*value)) return std::nullopt;
  // ReadWhole parses the same text that ParseNumber has just accepted, so it holds a value and can
  // be dereferenced below. ReadLatticeParameters asks for the note after the range checks, so the
  // number named is the one the dome takes.
  const std::optional<int> whole = ReadWhole(typed);
  return Message{name + " = « " + typed + " » n'est pas un nombre entier : le dôme est celui de " + name + " = " +
                     std::to_string(*whole) + ", l'entier le plus proche.",
                 "Orbelo", MessageKind::Notice};
}

FacesPerVertexReading ReadFacesPerVertex(const std::string& typed) {
  FacesPerVertexReading reading;
  const std::optional<double> value = ParseNumber(typed);
  if (value) {
    // Whole stays filled even when N is refused: "7" returns both 7 and a refusal. A number too
    // large for 16 bits leaves Whole empty and falls through to the same refusal.
    reading.Whole = ToInt16(*value);
    if (reading.Whole && FacesPerVertexFits(*reading.Whole)) return reading;
  }
  // The wording depends on whether the text parsed as a number, not on whether it fitted 16 bits.
  reading.Refusal = Refusal(std::string("Désolé ! \r\rLes seules valeurs de N qui ont un sens ") +
                            (value ? kOnlyThreeFourFiveRounded : kOnlyThreeFourFive));
  return reading;
}

Message FacesPerVertexChoiceRefusal() {
  return Refusal("Les seules valeurs admises sont 5 (icosaèdre), 4 (octaèdre) ou 3 (tétraèdre) ! \rDésolé !");
}

// Settles a completely before looking at b, because the checks of b use the corrected a. Nothing
// is shown here: messages and new box texts are collected in order for the caller to apply, and A
// and B end up holding the corrected values.
LatticeReading ReadLatticeParameters(const std::string& typedA, const std::string& typedB, int largestA) {
  LatticeReading r;
  std::string shownA = typedA;
  // Records the message and the box text but leaves r.A and r.B alone, so each branch that calls
  // it must also set the value.
  const auto correct = [&r](const std::string& reason, LatticeBox box, const std::string& shown) {
    r.Corrections.push_back({Refusal(reason + kSorry), box, shown});
  };

  const std::optional<int> readA = ReadWhole(typedA);
  if (!readA || *readA <= 0 || *readA > largestA) {
    correct(!readA ? kANotANumber : *readA <= 0 ? kANegative : kATooLarge + std::to_string(largestA) + " !",
            LatticeBox::A, "1");
    // Keeps the text a's box will show, since a b above a is replaced by that text further down.
    shownA = "1";
    r.A = 1;
  } else {
    r.A = static_cast<std::int16_t>(*readA);
    if (auto note = RoundedNumberNote("a", typedA)) r.Notes.push_back(*note);
  }

  const std::optional<int> readB = ReadWhole(typedB);
  if (!readB) {
    correct(kBNotANumber, LatticeBox::B, "0");
    r.B = 0;
  } else if (*readB < 0) {
    correct(kBNegative, LatticeBox::B, "0");
    r.B = 0;
  } else {
    // Compares with the corrected a: typing 40 and 3 with a limit of 33 first puts a to 1, then
    // refuses 3 as above 1.
    if (*readB > r.A) {
      // The box gets a's text while r.B gets a's rounded value: for a "2.6" and b "5" the box
      // shows "2.6" and B is 3.
      correct(kBAboveA, LatticeBox::B, shownA);
      r.B = r.A;
    } else {
      r.B = static_cast<std::int16_t>(*readB);
      if (auto note = RoundedNumberNote("b", typedB)) r.Notes.push_back(*note);
    }
    // Also checks a b that was just lowered to a, so one typed b can bring two corrections: 25 and
    // 30 give b = 25, then density 1875 puts b to 0. With b = 0 the density is a², at most 1089
    // while a stays within 33.
    if (!LatticeDensityFits(r.A, r.B)) {
      correct(kCapacity + std::to_string(kLatticeDensityLimit) + " !", LatticeBox::B, "0");
      r.B = 0;
    }
  }
  return r;
}
