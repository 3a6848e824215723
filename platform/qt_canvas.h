// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The canvas pct1: a widget that keeps an off-screen QImage. Drawing goes into the
// image; RefreshCanvas shows it; the image survives covering the window.
//
// Given the size of the picture files, the canvas draws its pictures for the screen at
// the screen's own pixels, in the largest rectangle of the files' shape that it holds,
// centred on white; what it shows is always a picture copied whole from the image.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdint>

#include "core/canvas.h"

class QtCanvas : public QWidget, public Canvas {
  Q_OBJECT

 public:
  explicit QtCanvas(QWidget* parent = nullptr);
  ~QtCanvas() override;

  // The image as drawn so far (any drawing still held by the painter is finished first).
  const QImage& Image() const;
  // The picture on screen, at the screen's pixels (white before the first picture).
  QImage ShownImage() const;

  // The size of the picture files, in pixels; without it the image follows the widget.
  void SetFileSize(QSize size);
  QSize FileSize() const { return fileSize_; }
  // Where the picture stands on the widget, in the screen's pixels.
  QRect PictureRect() const;

  void SetWorldWindow(float left, float top, float right, float bottom) override;
  void ClearCanvas() override;
  void DrawLine(double x1, double y1, double x2, double y2, Rgb colour) override;
  void DrawCircle(double x, double y, double radius, Rgb colour) override;
  void PlotPoint(double x, double y, Rgb colour) override;
  void PrintLabel(double x, double y, const std::string& text) override;
  void SetPenColour(Rgb colour) override;
  Rgb PenColour() const override;
  void SetFillColour(Rgb colour) override;
  void SetFillStyle(FillStyle style) override;
  void FillPolygonPx(const PixelPoint* points, int count) override;
  void RefreshCanvas() override;
  bool SaveCanvasBmp(const std::string& path) override;
  bool CopyPicture(CanvasPicture& picture) override;
  bool DrawsApart() const override { return true; }
  bool FillApart(CanvasPicture& picture, const PixelPoint* points, int count, Rgb fill, Rgb pen) const override;
  bool PutPicture(CanvasPicture& picture) override;
  void SizeToScreen() override;
  bool DrawsAtFileSize() const override;
  void BeginFilePicture(bool shown) override;
  void EndFilePicture() override;
  void ShowProgress() override;
  void HoldPictures(bool held) override;
  int PixelWidth() const override;
  int PixelHeight() const override;
  double OuterAspect() const override;

 signals:
  // The picture's place on screen has changed size: a picture drawn for it is due.
  void PictureSizeChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;  // a screen of other pixels to the point
  void NoticePictureSize();

 private:
  // One painter stays open on the image during a run; it is ended before the image is
  // shown, saved, cleared or resized.
  QPainter& Painter();
  void EndPainting() const;
  void EnsureImage() const;  // the image follows the widget's size, keeping what is drawn
  void UsePen(Rgb colour);
  void UseBrush(bool solid, Rgb colour);
  void UpdateScale() const;
  QPoint ToPixel(double x, double y) const;
  // Lines, points and polygons are written straight into the image (one pixel wide, no
  // blend), far faster than one painter call each; the painter is ended first.
  void PutLine(double px1, double py1, double px2, double py2, Rgb colour);
  void PutSegment(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::uint32_t argb);
  void PutPixel(int x, int y, std::uint32_t argb);
  // One edge of a polygon going down the rows from its top corner: where it crosses each
  // row, as the first column whose centre lies at or right of it.
  // Left uninitialised until Start: a polygon keeps sixteen of them on the stack.
  struct EdgeWalk {
    std::int64_t top, bottom;  // the rows [top, bottom) it crosses
    void Start(std::int64_t xTop, std::int64_t yTop, std::int64_t xBottom, std::int64_t yBottom, std::int64_t firstRow);
    std::int64_t Column(std::int64_t row);  // rows asked for in increasing order

   private:
    std::int64_t x0_, y0_, dx_, dy_;
    bool exact_;
    std::int64_t row_, column_, rest_;  // column_·dy − rest_ = the crossing's x·dy
    std::int64_t step_, stepRest_;      // dx = step_·dy + stepRest_
  };
  // The inside of a polygon in one colour, clipped to the image (the outline is not drawn).
  void PutPolygonInside(const PixelPoint* points, int count, std::uint32_t argb);
  void StartDirectWriting();
  // The picture on screen becomes the image as drawn so far.
  void Show(bool whole);
  static void CopyInto(QImage& to, const QImage& from);
  // The image as drawn so far handed to `to` (the picture shown or the one held), taking
  // in exchange the room `to` had, when both are alike; a copy otherwise.
  void HandOver(QImage& to);
  // The image holds again what was drawn, when it was handed over.
  void TakeBack() const;

  mutable QImage image_;
  // The pixels of the picture put last, while the image holds it as put (nothing drawn,
  // cleared or resized since).
  struct PutPixels {
    CanvasPicture Picture;
    bool Stands = false;
  };
  mutable PutPixels put_;
  QSize fileSize_;
  bool sized_ = false;  // the image's size is fixed by SizeToScreen, not by the widget
  QImage shown_;        // what the screen shows
  // Where the image as drawn so far lies while it is shown or held (shown_ or ready_),
  // image_ then holding an earlier picture: null when image_ holds it. A picture shown is
  // then not copied: the image takes it back only if drawing goes on over it, not when
  // the canvas is cleared first.
  mutable const QImage* handedTo_ = nullptr;
  bool shownWhole_ = false;  // a finished picture, not a blank canvas or one being drawn
  bool shownBlank_ = false;  // a canvas cleared with nothing drawn on it: all white
  bool drawnSinceClear_ = false;
  bool held_ = false;
  QImage ready_;  // the last picture refreshed while held
  bool readyPending_ = false, readyWhole_ = false;
  bool filePicture_ = false, fileShown_ = false;
  QImage screenImage_;  // the picture for the screen, while one is drawn for the files
  QSize lastPictureSize_;
  // The pixels of image_ for direct writing, or null when they must be taken again (the
  // image was replaced, painted on, cleared, or handed out and perhaps shared).
  mutable uchar* bits_ = nullptr;
  mutable qsizetype stride_ = 0;
  int cols_ = 0, rows_ = 0;  // the image's size, taken with bits_ for the direct writes
  mutable QPainter painter_;
  QFont labelFont_;
  Rgb pen_ = 0;
  Rgb fill_ = 0;
  FillStyle style_ = FillStyle::Solid;
  // What the open painter holds now, so unchanged pens and brushes are not set again.
  Rgb painterPen_ = 0;
  bool painterPenSet_ = false;
  Rgb painterBrush_ = 0;
  int painterBrushKind_ = -1;  // -1 unknown, 0 none, 1 solid
  float left_ = 0, top_ = 1, right_ = 1, bottom_ = 0;
  mutable double scaleX_ = 1, scaleY_ = 1;
};
