#include "construction/construction_choices.h"

#include "geometry/dome_size.h"

const std::vector<std::string>& CutChoices() {
  static const std::vector<std::string> choices = {"sphère entière", "1/4", "3/8", "1/2", "5/8", "3/4"};
  return choices;
}

std::string BadRadiusReason(const std::string& typed) {
  return "rayon incorrect « " + typed + " » : " + RadiusRangeText() + ", avec un point ou une virgule";
}

std::string BadCutReason(const std::string& typed) {
  return "coupe incorrecte « " + typed +
         " » : une fraction de la hauteur plus grande que 0 et au plus 1, comme 5/8 ou 0,625";
}

namespace {

// A reason as a sentence of its own in a message box, then what stays.
std::string Sentence(std::string reason, const std::string& kept) {
  if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') reason[0] = char(reason[0] - 'a' + 'A');
  return reason + ".\r" + kept;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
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

std::optional<std::string> ConstructionChoices::SetRadiusText(const std::string& text) {
  const std::optional<double> radius = ParseRadius(text);
  if (!radius) return Sentence(BadRadiusReason(text), "Le rayon reste " + radiusText_ + " m.");
  request_.radiusMetres = *radius;
  radiusText_ = Trimmed(text);
  return std::nullopt;
}

std::optional<std::string> ConstructionChoices::SetCutText(const std::string& text) {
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
  request_.cutText = *cut < 1 ? Trimmed(text) : "";
  cutText_ = *cut < 1 ? Trimmed(text) : CutChoices().front();
  return std::nullopt;
}

std::string ConstructionChoices::CsvFileName() const {
  std::string name = "Dôme_" + std::to_string(request_.facesPerVertex) + "-" + std::to_string(request_.a) + "-" +
                     std::to_string(request_.b);
  if (request_.dual) name += "_Dual";
  return name + "_construction.csv";
}
