#pragma once
// The canvas pct1: a widget that keeps an off-screen QImage. Drawing goes into the
// image; RefreshCanvas shows it; the image survives covering the window.

#include <QImage>
#include <QWidget>

#include "render/canvas.h"

class QtCanvas : public QWidget, public Canvas {
  Q_OBJECT

 public:
  explicit QtCanvas(QWidget* parent = nullptr);

  const QImage& Image() const { return image_; }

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
  int PixelWidth() const override;
  int PixelHeight() const override;
  double OuterAspect() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage image_;
  Rgb pen_ = 0;
  Rgb fill_ = 0;
};
