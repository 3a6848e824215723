// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <thread>

// A task of the start done on a thread of its own while the main thread connects to the
// display or makes the window: what the task loads is then ready when the window needs
// it, the same as if it had been loaded there. Wait() before that; the end waits too.
class ReadAhead {
 public:
  explicit ReadAhead(std::function<void()> task);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  void Wait();

 private:
  std::thread thread_;
};

// fontconfig's default configuration (its files and font caches), which Qt's text reads.
void ReadFontConfiguration();

// Qt's image-format plug-ins, which Qt looks through for the menu bar's own icon; needs
// the application object.
void LoadImageFormats();

// The connection to the desktop's session bus, which Qt's accessibility asks for as soon as
// the window's first label is made; needs the application object.
void ConnectSessionBus();
