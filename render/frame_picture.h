// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A frame of the animation drawn whole by a frame helper, apart from the canvas, as the
// canvas would draw it, when the canvas can: the drawing then puts it on the canvas at
// once instead of filling it polygon by polygon.

#include <cstddef>

#include "core/canvas.h"
#include "render/covered_fills.h"

struct FramePicture {
  const Canvas* Apart = nullptr;  // the canvas that draws apart; none: the frame is painted
  Rgb Pen{};
  CanvasPicture Picture;
  bool Pictured = false;  // the helper has drawn every fill of the frame into Picture

  // Read on the drawing's thread when the frame is offered.
  void Offer(const Canvas& canvas) {
    Apart = canvas.DrawsApart() ? &canvas : nullptr;
    Pen = canvas.PenColour();
    Picture.Width = canvas.PixelWidth();
    Picture.Height = canvas.PixelHeight();
  }
  // On the helper's thread: a blank picture to draw on, or false when there is none.
  bool Begin() {
    Pictured = false;
    if (!Apart) return false;
    Picture.Pixels.assign(static_cast<std::size_t>(Picture.Width) * static_cast<std::size_t>(Picture.Height),
                          0xFFFFFFFFu);
    return true;
  }
  // One fill in its shade; false when the canvas cannot draw it apart (the frame is then
  // painted on the canvas itself).
  bool Fill(const PendingFill& fill, Rgb colour) {
    return fill.Covered || Apart->FillApart(Picture, fill.Corner.data(), fill.Count, colour, Pen);
  }
  // Drawn for the pen the canvas still has.
  bool Ready(const Canvas& canvas) const { return Pictured && canvas.PenColour() == Pen; }
};
