// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture as a Windows bitmap file: 24 bits a pixel, rows from the bottom up, each row
// padded with zeros to a multiple of four bytes, no palette, no compression.

#include <string>

#include "core/canvas.h"

// The whole file of picture into bytes (their room is kept for the next picture).
void BmpFileBytes(const CanvasPicture& picture, std::string& bytes);
std::string BmpFileBytes(const CanvasPicture& picture);
