// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_icon.h"

#include <QDir>

QIcon ProgramIcon() {
  // One picture per size of the icon theme, ":/icons/48x48/apps/orbelo.png" and so on.
  QIcon icon;
  const QDir sizes(QStringLiteral(":/icons"));
  for (const QString& size : sizes.entryList(QDir::Dirs)) {
    icon.addFile(sizes.filePath(size + QStringLiteral("/apps/orbelo.png")));
  }
  return icon;
}
