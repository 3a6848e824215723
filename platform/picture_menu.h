// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What can be done with the picture on screen: copied to the clipboard, saved as PNG, BMP
// or SVG, printed fitted to the page. The window's menu "Image" and the canvas's own menu
// (right button) hold the three commands.

#include <QImage>
#include <QString>
#include <optional>
#include <string>

class QPrinter;

// The kinds of file the picture is saved as, as the save dialog offers them.
extern const char* const kPictureFileFilter;
// Said when the printer chosen takes nothing.
extern const char* const kPictureNotPrinted;

// The file's bytes for the picture, by the ending of path (.png, .bmp, .svg, any case);
// nothing for another ending. The SVG holds the picture as it stands, pixel for pixel.
std::optional<std::string> PictureFileBytes(const QImage& picture, const std::string& path);

// The picture on one page, as large as the page's printable area holds it, centred.
bool PrintPicture(QPrinter& printer, const QImage& picture);
