// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_key_stream.h"

#include <bit>

namespace {

// The code of the first character of a UTF-8 name; a broken sequence counts as its byte.
std::uint32_t FirstCode(const std::string& name) {
  if (name.empty()) return 0;
  const auto b0 = static_cast<std::uint8_t>(name[0]);
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
  if (extra == 0 || static_cast<int>(name.size()) <= extra) return b0;
  std::uint32_t code = b0 & (0x3Fu >> extra);
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<std::uint8_t>(name[i]);
    if ((b & 0xC0) != 0x80) return b0;
    code = (code << 6) | (b & 0x3F);
  }
  return code;
}

}  // namespace

std::uint32_t FirstCharacterSum(const std::string& source, const std::string& destination) {
  return FirstCode(source) + FirstCode(destination);
}

std::uint32_t HelpKeySeed(std::uint64_t length, std::uint32_t firstCharacterSum, float phi, float piValue) {
  // Odd multipliers spread each ingredient over all 32 bits; the float bits are fixed by
  // IEEE 754, so the seed is the same everywhere.
  std::uint32_t seed = static_cast<std::uint32_t>(length) * 0x9E3779B1u;
  seed ^= static_cast<std::uint32_t>(length >> 32) * 0xC2B2AE3Du;
  seed += firstCharacterSum * 0x85EBCA77u;
  seed ^= std::bit_cast<std::uint32_t>(phi);
  seed += std::bit_cast<std::uint32_t>(piValue) * 0x27D4EB2Fu;
  return seed;
}
