#pragma once
// What the two tables share: the list box they fill and the way it takes the canvas's place.

#include <string>

#include "core/window.h"

inline const std::string kTableList = "lstDensité";
// Height of the list box for both tables, in twips; its place is that of the window design.
constexpr int kTableListLeft = 2760;
constexpr int kTableListTop = 80;
constexpr int kTableListHeight = 7968;

// Checks the menu item of the table shown, sizes the list box, swaps it for the canvas and
// empties it.
void ShowTableList(Window& win, const std::string& checkedItem, const std::string& uncheckedItem, int widthTwips);
