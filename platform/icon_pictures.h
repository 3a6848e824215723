// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One picture of the program's icon as Qt read it from its PNG file at build time (with
// see-through pixels, premultiplied as a pixmap keeps it): the size, the bytes of a line,
// the QImage::Format and the pixels.
struct IconPicture {
  int width;
  int height;
  int bytesPerLine;
  int format;
  const unsigned char* bits;
};

// The pictures in the order of their folders' names (":/icons/128x128", "16x16", …).
extern const IconPicture kIconPictures[];
extern const int kIconPictureCount;
