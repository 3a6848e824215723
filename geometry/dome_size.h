#pragma once
// The size and the cut of a dome as the user types them: "1,5" or "1.5" metres, and a
// cut as a fraction of the height ("3/8", "0,375" or "1" for the whole sphere).

#include <optional>
#include <string_view>

// A radius in metres, above 0; a decimal point or comma. Nothing when the text is bad.
std::optional<double> ParseRadius(std::string_view text);

// A fraction of the height in (0, 1], as "p/q" or a decimal. Nothing when the text is bad.
std::optional<double> ParseCutFraction(std::string_view text);
