// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the plain help document into the help store "Orbelo.bin" with the program's own
// conversion, keyed as the start-up keys it (from "Orbelo_bak.rtf" into "Orbelo.bin"), so
// the help commands decode it into "Orbelo.rtf".
//   orbelo_make_help_store <plain document> <Orbelo.bin>

#include <cmath>
#include <cstdio>

#include "help/help_key_stream.h"
#include "help/help_store.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: orbelo_make_help_store <plain document> <help store>\n");
    return 2;
  }
  // Phi and PiValue as the start-up stores them.
  const float phi = static_cast<float>((std::sqrt(5.0) + 1.0) / 2.0);
  const float piValue = static_cast<float>(std::acos(-1.0));
  if (!ConvertHelpPaths(argv[1], argv[2], FirstCharacterSum("Orbelo_bak.rtf", "Orbelo.bin"), phi, piValue)) {
    std::fprintf(stderr, "orbelo_make_help_store: cannot turn %s into %s\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
