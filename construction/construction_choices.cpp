// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction/construction_choices.h"

#include <cmath>
#include <cstdio>

#include "core/numbers.h"
#include "core/dome_names.h"
#include "geometry/dome_size.h"

namespace {

// A length in millimetres from low to high, or 0 when zeroAllowed.
std::optional<double> Millimetres(const std::string& text, double low, double high, bool zeroAllowed) {
  const std::optional<double> value = ParseNumber(text);
  // A NaN would slip through the range test below, since both of its comparisons are false for
  // NaN, so non-finite values are refused first.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  // Zero is taken before the range is looked at: a bar length of 0 passes although its lower bound
  // is 10, while 5 is refused.
  if (*value == 0 && zeroAllowed) return 0.0;
  if (*value < low || *value > high) return std::nullopt;
  return *value;
}

// A length as a French user reads it back: "12,5", "0".
std::string Written(double value) {
  char text[64];
  // Six decimals are written even for whole numbers, so the stripping of zeros stops at the
  // separator at the latest: 12.500000 becomes 12.5, and 0.000000 becomes "0." and not an empty
  // string.
  std::snprintf(text, sizeof text, "%.6f", value);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  // The C locale decides whether snprintf writes a point or a comma, so both are handled.
  if (out.back() == '.' || out.back() == ',') out.pop_back();
  for (char& c : out)
    if (c == '.') c = ',';
  return out;
}

}  // namespace

// The first entry must stay the whole sphere: SetCutText compares with front() and shows it for a
// fraction of 1.
const std::vector<std::string>& CutChoices() {
  static const std::vector<std::string> choices = {"sphère entière", "1/4", "3/8", "1/2", "5/8", "3/4"};
  return choices;
}

std::string BadRadiusReason(const std::string& typed) {
  return "rayon incorrect « " + typed + " » : " + RadiusRangeText() + ", avec un point ou une virgule";
}

std::string BadAllowanceReason(const std::string& typed) {
  return "réserve du connecteur incorrecte « " + typed + " » : un nombre de millimètres de 0 à 1 000";
}

std::string BadStockReason(const std::string& typed) {
  return "longueur de barre incorrecte « " + typed + " » : un nombre de millimètres de 10 à 100 000, ou 0 pour aucun plan de coupe";
}

std::string BadRiserReason(const std::string& typed) {
  return "hauteur de muret incorrecte « " + typed + " » : un nombre de millimètres de 0 à 100 000";
}

std::string BadBaseReason(const std::string& typed) {
  return "base incorrecte « " + typed + " » : « flat » pour une base aplanie, « cut » pour la base telle que coupée";
}

std::optional<double> ParseAllowance(const std::string& text) { return Millimetres(text, 0, 1000, true); }
std::optional<double> ParseStockLength(const std::string& text) { return Millimetres(text, 10, 100000, true); }
std::optional<double> ParseRiser(const std::string& text) { return Millimetres(text, 0, 100000, true); }

const std::vector<std::string>& BaseChoices() {
  static const std::vector<std::string> choices = {"telle que coupée", "aplanie"};
  return choices;
}

std::string BadCutReason(const std::string& typed) {
  return "coupe incorrecte « " + typed +
         " » : une fraction de la hauteur plus grande que 0 et au plus 1, comme 5/8 ou 0,625";
}

namespace {

// A reason as a sentence of its own in a message box, then what stays.
std::string Sentence(std::string reason, const std::string& kept) {
  // Only a plain ASCII letter is raised, "rayon" to "Rayon"; a first byte belonging to an accented
  // UTF-8 letter is left as it is.
  if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') reason[0] = char(reason[0] - 'a' + 'A');
  return reason + ".\r" + kept;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Text made only of blanks ends here, because substr would throw on a start of npos.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void ConstructionChoices::SetDome(int facesPerVertex, int a, int b, bool dual) {
  request_.facesPerVertex = facesPerVertex;
  request_.a = a;
  request_.b = b;
  request_.dual = dual;
}

// Returns nothing when the text is accepted, otherwise the message to show. A refusal changes
// neither the number nor its text, so the message can quote the radius still in force; the other
// setters keep to the same pattern.
std::optional<std::string> ConstructionChoices::SetRadiusText(const std::string& text) {
  const std::optional<double> radius = ParseRadius(text);
  if (!radius) return Sentence(BadRadiusReason(text), "Le rayon reste " + radiusText_ + " m.");
  request_.radiusMetres = *radius;
  // The text is kept as typed, apart from outer blanks, so that later messages repeat the user's
  // own writing, a comma included.
  radiusText_ = Trimmed(text);
  return std::nullopt;
}

std::optional<std::string> ConstructionChoices::SetCutText(const std::string& text) {
  // The label is matched exactly and before parsing, as it is words and not a fraction.
  if (text == CutChoices().front()) {
    request_.cutFraction = 1;
    request_.cutText.clear();
    cutText_ = text;
    return std::nullopt;
  }
  const std::optional<double> cut = ParseCutFraction(text);
  if (!cut) {
    const std::string kept = cutText_ == CutChoices().front() ? "La sphère reste entière." : "La coupe reste " + cutText_ + ".";
    return Sentence(BadCutReason(text), kept);
  }
  request_.cutFraction = *cut;
  // A fraction of 1 counts as the whole sphere: typing "1" leaves the request's cut text empty and
  // shows the label, just as choosing the first entry does.
  request_.cutText = *cut < 1 ? Trimmed(text) : "";
  cutText_ = *cut < 1 ? Trimmed(text) : CutChoices().front();
  return std::nullopt;
}

std::optional<std::string> ConstructionChoices::SetAllowanceText(const std::string& text) {
  const std::optional<double> value = ParseAllowance(text);
  if (!value) return Sentence(BadAllowanceReason(text), "La réserve reste " + allowanceText_ + " mm.");
  request_.builder.allowanceMm = *value;
  allowanceText_ = Trimmed(text);
  return std::nullopt;
}

std::optional<std::string> ConstructionChoices::SetStockText(const std::string& text) {
  const std::optional<double> value = ParseStockLength(text);
  if (!value) {
    // A bar length of 0 means no cutting plan, so the sentence then says that instead of quoting 0
    // mm.
    const std::string kept = request_.builder.stockMm > 0 ? "La barre reste de " + stockText_ + " mm." : "Pas de plan de coupe.";
    return Sentence(BadStockReason(text), kept);
  }
  request_.builder.stockMm = *value;
  stockText_ = Trimmed(text);
  return std::nullopt;
}

std::optional<std::string> ConstructionChoices::SetRiserText(const std::string& text) {
  const std::optional<double> value = ParseRiser(text);
  if (!value) {
    const std::string kept = request_.builder.riserMm > 0 ? "Le muret reste de " + riserText_ + " mm." : "Pas de muret.";
    return Sentence(BadRiserReason(text), kept);
  }
  request_.builder.riserMm = *value;
  riserText_ = Trimmed(text);
  return std::nullopt;
}

void ConstructionChoices::SetBuilderValues(const BuilderValues& values) {
  // Values pass through their written form, so the number and the text shown stay in step, rounded
  // to six decimals. One outside its range is passed over without a message and the earlier choice
  // stays; the others are still applied.
  if (ParseAllowance(Written(values.allowanceMm))) SetAllowanceText(Written(values.allowanceMm));
  if (ParseStockLength(Written(values.stockMm))) SetStockText(Written(values.stockMm));
  if (ParseRiser(Written(values.riserMm))) SetRiserText(Written(values.riserMm));
  SetFlatBase(values.flatBase);
}

std::string ConstructionChoices::FileBase() const {
  // The name depends on N, a, b and the shape alone, so two cuts or two radii of the same dome get
  // the same file name.
  const DomeShape shape = request_.dual ? DomeShape::Dual : DomeShape::Normal;
  return DomeFileBase(request_.facesPerVertex, request_.a, request_.b, shape);
}

std::string ConstructionChoices::CsvFileName() const { return FileBase() + "_construction.csv"; }
