// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the construction window lets the user choose, kept apart from the window: the
// dome it follows, the radius and the cut as typed. A refused entry gets its French
// message and the previous value stays.

#include <optional>
#include <string>
#include <vector>

#include "construction/construction_sheet.h"

// The cuts offered in the list, as the list shows them; the first is the whole sphere.
const std::vector<std::string>& CutChoices();

// The French reasons for a radius or a cut that cannot be read, the typed text quoted.
std::string BadRadiusReason(const std::string& typed);
std::string BadCutReason(const std::string& typed);
std::string BadAllowanceReason(const std::string& typed);
std::string BadStockReason(const std::string& typed);
std::string BadRiserReason(const std::string& typed);
std::string BadBaseReason(const std::string& typed);

// The builder's lengths as typed, in millimetres with a point or a comma: the allowance
// from 0 to 1 000, the bar length 0 (no cutting plan) or from 10 to 100 000, the riser
// from 0 to 100 000. Nothing when the text is not such a length.
std::optional<double> ParseAllowance(const std::string& text);
std::optional<double> ParseStockLength(const std::string& text);
std::optional<double> ParseRiser(const std::string& text);

// The two bases offered, as the list shows them: as cut, then flattened.
const std::vector<std::string>& BaseChoices();

class ConstructionChoices {
 public:
  const DomeRequest& Request() const { return request_; }

  // The dome (N, a, b), normal or dual; radius and cut stay.
  void SetDome(int facesPerVertex, int a, int b, bool dual);
  void SetDual(bool dual) { request_.dual = dual; }

  // Nothing when the radius is taken; otherwise the message, and the radius stays.
  std::optional<std::string> SetRadiusText(const std::string& text);
  // The radius as the box shows it: "1", "2,5" (a comma, as a French user types it).
  std::string RadiusText() const { return radiusText_; }

  // One of CutChoices() or a typed fraction ("5/8", "0,625", "1"). Nothing when taken;
  // otherwise the message, and the cut stays.
  std::optional<std::string> SetCutText(const std::string& text);
  // The cut as the list shows it.
  std::string CutText() const { return cutText_; }

  // The builder's values, each as its box shows it. Nothing when taken; otherwise the
  // message, and the value stays.
  std::optional<std::string> SetAllowanceText(const std::string& text);
  std::optional<std::string> SetStockText(const std::string& text);
  std::optional<std::string> SetRiserText(const std::string& text);
  void SetFlatBase(bool flat) { request_.builder.flatBase = flat; }
  std::string AllowanceText() const { return allowanceText_; }
  std::string StockText() const { return stockText_; }
  std::string RiserText() const { return riserText_; }
  // All of them at once, as stored values (settings): a value out of range leaves its own.
  void SetBuilderValues(const BuilderValues& values);

  ConstructionSheet Sheet() const { return BuildConstructionSheet(request_); }

  // The file base of the dome chosen (see dome_names.h): "Dôme_5-3-1", "Dôme_5-3-1_Dual".
  std::string FileBase() const;
  // "Dôme_5-3-1_construction.csv", "Dôme_5-3-1_Dual_construction.csv".
  std::string CsvFileName() const;

 private:
  DomeRequest request_;
  std::string radiusText_ = "1";
  std::string cutText_ = CutChoices().front();
  std::string allowanceText_ = "0", stockText_ = "0", riserText_ = "0";
};
