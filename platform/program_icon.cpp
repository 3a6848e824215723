// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_icon.h"

#include <QImage>
#include <QPixmap>

#include "platform/icon_pictures.h"

QIcon ProgramIcon() {
  // One picture per size of the icon theme, the pixels of ":/icons/48x48/apps/orbelo.png"
  // and the others as read at build time: nothing to unpack while the window opens, and,
  // already in the pixmap's own form, nothing to convert; the pixmaps share the arrays.
  QIcon icon;
  for (int i = 0; i < kIconPictureCount; ++i) {
    const IconPicture& p = kIconPictures[i];
    const QImage image(p.bits, p.width, p.height, p.bytesPerLine, static_cast<QImage::Format>(p.format));
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}
