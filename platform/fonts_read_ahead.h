// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

// The system's font configuration (fontconfig's files and font caches) read on a thread
// of its own while the program connects to the display, so that the first text of the
// window does not wait for it. Qt reads the same default configuration later, already
// loaded. Wait() before the first font is used; the end of the object waits too.
class FontsReadAhead {
 public:
  FontsReadAhead();
  ~FontsReadAhead();
  FontsReadAhead(const FontsReadAhead&) = delete;
  FontsReadAhead& operator=(const FontsReadAhead&) = delete;

  void Wait();

 private:
  std::thread reader_;
};
