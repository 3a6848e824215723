#pragma once
// Numbers of the fixed-width lattice keys ("+ 1;-1"): s in characters 1 to 3, t in
// characters 5 and 6, a blank allowed between a sign and its digits.

#include <string>

// The signed whole number in text[first, first + count); blanks are skipped.
int KeyNumber(const std::string& text, std::size_t first, std::size_t count);
inline int KeyS(const std::string& key) { return KeyNumber(key, 0, 3); }
inline int KeyT(const std::string& key) { return KeyNumber(key, 4, 2); }
