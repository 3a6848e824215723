// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/read_ahead.h"

#include <fontconfig/fontconfig.h>

#include <QBuffer>
#include <QByteArray>
#include <QDBusConnection>
#include <QImageReader>
#include <system_error>

ReadAhead::ReadAhead(std::function<void()> task) {
  try {
    thread_ = std::thread(std::move(task));
  } catch (const std::system_error&) {
    // No thread to be had: what the task loads is loaded where it is first needed.
  }
}

ReadAhead::~ReadAhead() { Wait(); }

void ReadAhead::Wait() {
  if (thread_.joinable()) thread_.join();
}

void ReadFontConfiguration() {
  // Loads the default configuration once for the whole process (fontconfig makes that
  // safe from any thread); Qt's own FcInit then finds it loaded.
  FcInit();
}

void LoadImageFormats() {
  // Bytes that no format claims: Qt asks every plug-in whether it reads them, and so
  // loads each one (Qt hands the plug-ins over to the main thread itself).
  QByteArray nothing("-");
  QBuffer device(&nothing);
  device.open(QIODevice::ReadOnly);
  QImageReader reader(&device);
  (void)reader.canRead();
}

void ConnectSessionBus() {
  // Qt keeps the session bus's connection (made or failed) for whoever asks next.
  (void)QDBusConnection::sessionBus();
}
