#include "platform/qt_canvas.h"

#include <QPainter>

// Placeholder: a white image shown as it stands; the drawing operations come with the
// drawing code.
QtCanvas::QtCanvas(QWidget* parent) : QWidget(parent) {}

void QtCanvas::SetWorldWindow(float, float, float, float) {}
void QtCanvas::ClearCanvas() { image_.fill(Qt::white); }
void QtCanvas::DrawLine(double, double, double, double, Rgb) {}
void QtCanvas::DrawCircle(double, double, double, Rgb) {}
void QtCanvas::PlotPoint(double, double, Rgb) {}
void QtCanvas::PrintLabel(double, double, const std::string&) {}
void QtCanvas::SetPenColour(Rgb colour) { pen_ = colour; }
Rgb QtCanvas::PenColour() const { return pen_; }
void QtCanvas::SetFillColour(Rgb colour) { fill_ = colour; }
void QtCanvas::SetFillStyle(FillStyle) {}
void QtCanvas::FillPolygonPx(const PixelPoint*, int) {}
void QtCanvas::RefreshCanvas() { update(); }
bool QtCanvas::SaveCanvasBmp(const std::string&) { return false; }
int QtCanvas::PixelWidth() const { return width(); }
int QtCanvas::PixelHeight() const { return height(); }
double QtCanvas::OuterAspect() const { return height() > 0 ? double(width()) / height() : 1.0; }

void QtCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, image_);
}

void QtCanvas::resizeEvent(QResizeEvent*) {
  if (image_.size() != size()) {
    image_ = QImage(size(), QImage::Format_RGB32);
    image_.fill(Qt::white);
  }
}
