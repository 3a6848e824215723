// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key stream of the help store. The generator is std::mt19937, whose sequence the
// C++ standard fixes, so "Orbelo.bin" is the same on every machine and compiler; each key
// byte is the top 8 bits of one draw.

#include <cstdint>
#include <random>
#include <string>

// The sum of the codes of the first characters of the two names (a character counts as
// its Unicode code; an empty name adds 0).
std::uint32_t FirstCharacterSum(const std::string& source, const std::string& destination);

// A key byte depends only on the length of the file, the sum of the first character codes
// of the two names, Phi and PiValue (their float bits), and its place in the file.
std::uint32_t HelpKeySeed(std::uint64_t length, std::uint32_t firstCharacterSum, float phi, float piValue);

class HelpKeyStream {
 public:
  explicit HelpKeyStream(std::uint32_t seed) : generator_(seed) {}

  std::uint8_t Next() { return static_cast<std::uint8_t>(generator_() >> 24); }

  // XORs the block in place with the next key bytes: block after block gives the same
  // result as one pass over the whole file.
  void Apply(std::string& block) {
    for (char& c : block) c = static_cast<char>(static_cast<std::uint8_t>(c) ^ Next());
  }

 private:
  std::mt19937 generator_;
};
