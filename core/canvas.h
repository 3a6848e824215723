// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing surface the pictures call: the canvas pct1 of the main window. Drawing goes
// into an image the canvas keeps; RefreshCanvas shows it on screen.

#include <cstdint>
#include <string>
#include <vector>

// RGB colour, red in the low byte, channels 0..255.
using Rgb = std::uint32_t;
constexpr Rgb MakeRgb(int r, int g, int b) {
  return static_cast<Rgb>(r & 255) | (static_cast<Rgb>(g & 255) << 8) | (static_cast<Rgb>(b & 255) << 16);
}
constexpr int RedOf(Rgb c) { return static_cast<int>(c & 255); }
constexpr int GreenOf(Rgb c) { return static_cast<int>((c >> 8) & 255); }
constexpr int BlueOf(Rgb c) { return static_cast<int>((c >> 16) & 255); }

// A corner of a filled polygon in canvas pixels: (0, 0) top-left, y downward.
struct PixelPoint {
  int X = 0;
  int Y = 0;
};

enum class FillStyle { Solid, Transparent };

// A copy of the canvas image as plain pixels, for a picture file written away from the
// canvas: Width × Height pixels row by row from the top, each 0xffRRGGBB (blue in the
// low byte, as the image holds them), and the image's resolution.
struct CanvasPicture {
  int Width = 0, Height = 0;
  int DotsPerMetreX = 0, DotsPerMetreY = 0;
  std::vector<std::uint32_t> Pixels;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // From now on lines, circles, points and labels take world units: x from left to right,
  // y upward from bottom to top.
  virtual void SetWorldWindow(float left, float top, float right, float bottom) = 0;
  virtual void ClearCanvas() = 0;  // the whole image to the white background
  virtual void DrawLine(double x1, double y1, double x2, double y2, Rgb colour) = 0;
  virtual void DrawCircle(double x, double y, double radius, Rgb colour) = 0;
  virtual void PlotPoint(double x, double y, Rgb colour) = 0;
  virtual void PrintLabel(double x, double y, const std::string& text) = 0;  // top-left at the point, pen colour
  virtual void SetPenColour(Rgb colour) = 0;
  virtual Rgb PenColour() const = 0;
  virtual void SetFillColour(Rgb colour) = 0;
  virtual void SetFillStyle(FillStyle style) = 0;
  // Filled with the fill colour, outlined one pixel wide in the pen colour, no antialiasing.
  virtual void FillPolygonPx(const PixelPoint* points, int count) = 0;
  virtual void RefreshCanvas() = 0;
  // The image at the canvas's size as a 24-bit BMP file; false when it could not be written.
  virtual bool SaveCanvasBmp(const std::string& path) = 0;
  // The image at the canvas's size into picture; false for a canvas that keeps no image
  // (its pictures then go through SaveCanvasBmp).
  virtual bool CopyPicture(CanvasPicture& picture) {
    (void)picture;
    return false;
  }
  // Pictures drawn apart, on any thread, then put on the canvas whole. FillApart draws a
  // polygon into picture as FillPolygonPx draws it in solid style on a cleared canvas of
  // the picture's size (its pixels start white, 0xffffffff), reading nothing of the
  // canvas; false, the polygon perhaps half drawn, where it cannot (then draw the picture
  // on the canvas itself). PutPicture makes the canvas hold picture as if it had been
  // drawn on it since its clearing, and may take its pixels in exchange for other room
  // (the picture is then drawn again before it is put again); false, nothing changed, when
  // the sizes differ or something has been drawn since the clearing. A canvas that keeps
  // no image does neither.
  virtual bool DrawsApart() const { return false; }
  virtual bool FillApart(CanvasPicture& picture, const PixelPoint* points, int count, Rgb fill, Rgb pen) const {
    (void)picture, (void)points, (void)count, (void)fill, (void)pen;
    return false;
  }
  virtual bool PutPicture(CanvasPicture& picture) {
    (void)picture;
    return false;
  }

  // The canvas on screen may hold other pixels than the picture files (a window made
  // larger, a screen of more pixels to the point). SizeToScreen makes the next pictures
  // the size the canvas has on screen, which PixelWidth and PixelHeight then say; from
  // BeginFilePicture to EndFilePicture they are drawn at the files' size instead, and
  // shown only when asked (animation frames), the picture for the screen staying shown
  // otherwise. A canvas that has one size only does nothing here.
  virtual void SizeToScreen() {}
  virtual bool DrawsAtFileSize() const { return true; }
  virtual void BeginFilePicture(bool shown) { (void)shown; }
  virtual void EndFilePicture() {}
  // A picture still being drawn: shown only where no whole picture stands on screen (a
  // first drawing builds up before the eyes; a redraw leaves the last picture until the
  // new one is whole).
  virtual void ShowProgress() { RefreshCanvas(); }
  // While held, RefreshCanvas shows nothing: the last picture refreshed is shown when the
  // hold ends, so that a redraw never shows a picture half drawn or a blank canvas.
  virtual void HoldPictures(bool held) { (void)held; }

  // Inner size in pixels, and the ratio of the outer width to the outer height.
  virtual int PixelWidth() const = 0;
  virtual int PixelHeight() const = 0;
  virtual double OuterAspect() const = 0;
};
