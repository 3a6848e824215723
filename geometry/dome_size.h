// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The size and the cut of a dome as the user types them: "1,5" or "1.5" metres, and a
// cut as a fraction of the height ("3/8", "0,375" or "1" for the whole sphere).

#include <optional>
#include <string>
#include <string_view>

// The radii a dome may have, in metres: from a millimetre, the lengths still readable to
// a tenth of a millimetre, to a thousand kilometres, the points still well inside a float.
constexpr double kSmallestRadius = 0.001;
constexpr double kLargestRadius = 1e6;
// What a radius must be, in French: "un nombre de mètres de 0,001 à 1 000 000".
std::string RadiusRangeText();

// A radius in metres, from kSmallestRadius to kLargestRadius; a decimal point or comma.
// Nothing when the text is bad or the radius out of that range.
std::optional<double> ParseRadius(std::string_view text);

// A fraction of the height in (0, 1], as "p/q" or a decimal. Nothing when the text is bad.
std::optional<double> ParseCutFraction(std::string_view text);
// Why a cut typed on a command line is refused, without a final stop: «la coupe « 0 »
// n'est pas une fraction de la hauteur…».
std::string CutFractionRefusal(const std::string& typed);
