#include "platform/qt_canvas.h"

#include <QImageWriter>
#include <QPaintEvent>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "app/numbers.h"

namespace {

QColor ToQColor(Rgb c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Far outside any canvas, yet safe to turn into an int.
int PixelCoordinate(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(RoundHalfEven(std::clamp(v, -1.0e6, 1.0e6)));
}

}  // namespace

QtCanvas::QtCanvas(QWidget* parent) : QWidget(parent) {
  labelFont_ = font();
  // Crisp text in the one pen colour, like every other line of the picture.
  labelFont_.setStyleStrategy(QFont::NoAntialias);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QtCanvas::~QtCanvas() { EndPainting(); }

const QImage& QtCanvas::Image() const {
  EndPainting();
  EnsureImage();
  return image_;
}

void QtCanvas::EnsureImage() const {
  const QSize wanted = size().expandedTo(QSize(1, 1));
  if (image_.size() == wanted) return;
  QImage next(wanted, QImage::Format_RGB32);
  next.fill(Qt::white);
  if (!image_.isNull()) {
    // What was drawn stays where it was.
    QPainter copy(&next);
    copy.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
  UpdateScale();
}

QPainter& QtCanvas::Painter() {
  if (!painter_.isActive()) {
    EnsureImage();
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    painter_.setFont(labelFont_);
    painterPenSet_ = false;
    painterBrushKind_ = -1;
  }
  return painter_;
}

void QtCanvas::EndPainting() const {
  if (painter_.isActive()) painter_.end();
}

void QtCanvas::UsePen(Rgb colour) {
  QPainter& p = Painter();
  if (painterPenSet_ && painterPen_ == colour) return;
  QPen pen(ToQColor(colour));
  pen.setWidth(0);  // cosmetic: one pixel whatever the transform
  pen.setCosmetic(true);
  p.setPen(pen);
  painterPen_ = colour;
  painterPenSet_ = true;
}

void QtCanvas::UseBrush(bool solid, Rgb colour) {
  QPainter& p = Painter();
  const int kind = solid ? 1 : 0;
  if (painterBrushKind_ == kind && (!solid || painterBrush_ == colour)) return;
  if (solid) p.setBrush(QBrush(ToQColor(colour), Qt::SolidPattern));
  else p.setBrush(Qt::NoBrush);
  painterBrushKind_ = kind;
  painterBrush_ = colour;
}

void QtCanvas::UpdateScale() const {
  const double w = image_.isNull() ? std::max(width(), 1) : image_.width();
  const double h = image_.isNull() ? std::max(height(), 1) : image_.height();
  scaleX_ = right_ != left_ ? w / (static_cast<double>(right_) - left_) : 1.0;
  scaleY_ = top_ != bottom_ ? h / (static_cast<double>(top_) - bottom_) : 1.0;
}

void QtCanvas::StartDirectWriting() {
  EndPainting();
  EnsureImage();
}

void QtCanvas::PutPixel(int x, int y, std::uint32_t argb) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  reinterpret_cast<std::uint32_t*>(image_.scanLine(y))[x] = argb;
}

// Bresenham between the rounded ends, both ends lit, after clipping the segment to the
// image so that a line far outside costs nothing.
void QtCanvas::PutLine(double px1, double py1, double px2, double py2, Rgb colour) {
  const double w = image_.width(), h = image_.height();
  double t0 = 0, t1 = 1;
  const double dx = px2 - px1, dy = py2 - py1;
  // Liang–Barsky against [-1, w] × [-1, h]: one pixel of margin keeps rounding at the border.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {px1 + 1, w - px1, py1 + 1, h - py1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (t0 > t1) return;
  }
  int x = PixelCoordinate(px1 + t0 * dx), y = PixelCoordinate(py1 + t0 * dy);
  const int xEnd = PixelCoordinate(px1 + t1 * dx), yEnd = PixelCoordinate(py1 + t1 * dy);
  const std::uint32_t argb = 0xFF000000u | (static_cast<std::uint32_t>(RedOf(colour)) << 16) |
                             (static_cast<std::uint32_t>(GreenOf(colour)) << 8) | static_cast<std::uint32_t>(BlueOf(colour));
  const int ax = std::abs(xEnd - x), ay = -std::abs(yEnd - y);
  const int sx = x < xEnd ? 1 : -1, sy = y < yEnd ? 1 : -1;
  int err = ax + ay;
  uchar* const bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  const int cols = image_.width(), rows = image_.height();
  for (;;) {
    if (x >= 0 && y >= 0 && x < cols && y < rows) reinterpret_cast<std::uint32_t*>(bits + y * stride)[x] = argb;
    if (x == xEnd && y == yEnd) break;
    const int e2 = 2 * err;
    if (e2 >= ay) {
      err += ay;
      x += sx;
    }
    if (e2 <= ax) {
      err += ax;
      y += sy;
    }
  }
}

QPoint QtCanvas::ToPixel(double x, double y) const {
  return QPoint(PixelCoordinate((x - left_) * scaleX_), PixelCoordinate((top_ - y) * scaleY_));
}

void QtCanvas::SetWorldWindow(float left, float top, float right, float bottom) {
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  UpdateScale();
}

void QtCanvas::ClearCanvas() {
  EndPainting();
  EnsureImage();
  image_.fill(Qt::white);
}

void QtCanvas::DrawLine(double x1, double y1, double x2, double y2, Rgb colour) {
  StartDirectWriting();
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  PutLine((x1 - left_) * scaleX_, (top_ - y1) * scaleY_, (x2 - left_) * scaleX_, (top_ - y2) * scaleY_, colour);
}

void QtCanvas::DrawCircle(double x, double y, double radius, Rgb colour) {
  UsePen(colour);
  UseBrush(false, 0);
  const QPoint centre = ToPixel(x, y);
  const double rx = std::fabs(radius * scaleX_), ry = std::fabs(radius * scaleY_);
  painter_.drawEllipse(QPointF(centre), rx, ry);
}

void QtCanvas::PlotPoint(double x, double y, Rgb colour) {
  StartDirectWriting();
  const QPoint p = ToPixel(x, y);
  PutPixel(p.x(), p.y(), qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour)));
}

void QtCanvas::PrintLabel(double x, double y, const std::string& text) {
  UsePen(pen_);
  const QPoint at = ToPixel(x, y);
  const int ascent = QFontMetrics(labelFont_).ascent();
  painter_.drawText(QPoint(at.x(), at.y() + ascent), QString::fromStdString(text));
}

void QtCanvas::SetPenColour(Rgb colour) { pen_ = colour; }
Rgb QtCanvas::PenColour() const { return pen_; }
void QtCanvas::SetFillColour(Rgb colour) { fill_ = colour; }
void QtCanvas::SetFillStyle(FillStyle style) { style_ = style; }

void QtCanvas::FillPolygonPx(const PixelPoint* points, int count) {
  if (!points || count < 2) return;
  UsePen(pen_);
  UseBrush(style_ == FillStyle::Solid, fill_);
  QPoint corners[16];
  QVector<QPoint> many;
  QPoint* at = corners;
  if (count > 16) {
    many.resize(count);
    at = many.data();
  }
  for (int i = 0; i < count; ++i) at[i] = QPoint(points[i].X, points[i].Y);
  painter_.drawPolygon(at, count);
}

void QtCanvas::RefreshCanvas() {
  EndPainting();
  // Shown at once: a run lets no events run between its pictures.
  if (isVisible()) repaint();
}

bool QtCanvas::SaveCanvasBmp(const std::string& path) {
  EndPainting();
  EnsureImage();
  // QSaveFile writes under a temporary name beside the file and renames it at the end,
  // so a failed write leaves any earlier picture of that name as it was.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  QImageWriter writer(&file, "bmp");
  if (!writer.write(image_.convertToFormat(QImage::Format_RGB32))) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

int QtCanvas::PixelWidth() const { return width(); }
int QtCanvas::PixelHeight() const { return height(); }
double QtCanvas::OuterAspect() const {
  const QRect outer = frameGeometry();
  return outer.height() > 0 ? static_cast<double>(outer.width()) / outer.height() : 1.0;
}

void QtCanvas::paintEvent(QPaintEvent* event) {
  EndPainting();
  EnsureImage();
  QPainter p(this);
  p.drawImage(event->rect(), image_, event->rect());
}

void QtCanvas::resizeEvent(QResizeEvent*) {
  EndPainting();
  EnsureImage();
}
