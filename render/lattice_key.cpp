/*
 * Folds a key's digits into an integer, applying the sign last.
 */
#include "render/lattice_key.h"

int KeyNumber(const std::string& text, std::size_t first, std::size_t count) {
  int value = 0;
  bool negative = false;
  for (std::size_t i = first; i < first + count && i < text.size(); ++i) {
    const char c = text[i];
    // Only noted here, so "- 1" still gives -1.
    if (c == '-') negative = true;
    else if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}
