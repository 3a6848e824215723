// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts_read_ahead.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

FontsReadAhead::FontsReadAhead() {
  try {
    // FcInit loads the default configuration once for the whole process; fontconfig
    // makes it safe from any thread.
    reader_ = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    // No thread to be had: Qt reads the configuration itself when it needs it.
  }
}

FontsReadAhead::~FontsReadAhead() { Wait(); }

void FontsReadAhead::Wait() {
  if (reader_.joinable()) reader_.join();
}
