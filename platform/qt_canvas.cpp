// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_canvas.h"

#include <QPaintEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/files.h"
#include "core/numbers.h"
#include "output/pictures/bmp_file.h"

namespace {

QColor ToQColor(Rgb c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// The opaque pixel of the image for a colour.
std::uint32_t ToArgb(Rgb c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(RedOf(c)) << 16) | (static_cast<std::uint32_t>(GreenOf(c)) << 8) |
         static_cast<std::uint32_t>(BlueOf(c));
}

// Far outside any canvas, yet safe to turn into an int.
int PixelCoordinate(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(RoundHalfEven(std::clamp(v, -1.0e6, 1.0e6)));
}

// Lines are cut to [-kLineBox, kLineBox]² before their integer steps, which then stay far
// from overflow.
constexpr double kLineBox = 1 << 29;

// ⌈n / d⌉ for d > 0.
std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

// Polygons whose corners all lie on the image, most of the pictures' polygons, are drawn
// by the short paths below: no clipping, and numbers no larger than the image's size.

// One edge walked down the rows from its top corner, one row a step: the first column
// whose centre lies at or right of its crossing. column·dy − rest is the crossing's x·dy
// (0 ≤ rest < dy), and dx = step·dy + stepRest (0 ≤ stepRest < dy).
struct ShortEdge {
  int column, rest, step, stepRest, dy;
  void Start(PixelPoint top, PixelPoint bottom) {
    column = top.X;
    rest = 0;
    dy = bottom.Y - top.Y;
    const int dx = bottom.X - top.X;
    // An edge steeper than 45° needs no division.
    if (dx >= 0 && dx < dy) {
      step = 0;
      stepRest = dx;
    } else if (dx < 0 && -dx <= dy) {
      step = -1;
      stepRest = dx + dy;
    } else {
      step = dx / dy;
      stepRest = dx % dy;
      if (stepRest < 0) {
        stepRest += dy;
        --step;
      }
    }
  }
  void Down() {
    column += step;
    rest -= stepRest;
    if (rest < 0) {
      ++column;
      rest += dy;
    }
  }
};

// The edges met going round the polygon one way from its top corner, each walked down in
// turn; edges along a row are passed over.
struct ShortChain {
  const PixelPoint* corners;
  int count, dir, at, to;
  ShortEdge edge;
  int Next(int i) const {
    i += dir;
    return i == count ? 0 : i < 0 ? count - 1 : i;
  }
  void Begin(const PixelPoint* points, int n, int direction, int top) {
    corners = points;
    count = n;
    dir = direction;
    at = top;
    Follow();
  }
  void Follow() {
    to = Next(at);
    while (corners[to].Y == corners[at].Y) {
      at = to;
      to = Next(to);
    }
    edge.Start(corners[at], corners[to]);
  }
  // The column of row y, rows asked for one after the other from the top corner's.
  int Column(int y) {
    if (y == corners[to].Y) {
      at = to;
      Follow();
    }
    return edge.column;
  }
};

// The inside of a polygon whose corners lie on the image, when going round it the corners
// go down to the lowest and back up again (every triangle, every convex polygon, and a few
// others): each row then crosses exactly two edges, one going down each way round, and the
// even-odd inside of the row runs from the crossing further left (in) to the other (out).
// False, with nothing drawn, for a polygon that turns up and down more often.
bool FillDownAndUp(std::uint32_t* bits, qsizetype stride, const PixelPoint* p, int n, std::uint32_t argb) {
  int top = 0;
  for (int i = 1; i < n; ++i)
    if (p[i].Y < p[top].Y) top = i;
  bool up = false;
  int bottom = p[top].Y;
  for (int k = 0, i = top; k < n; ++k) {
    const int j = i + 1 == n ? 0 : i + 1;
    if (p[j].Y < p[i].Y) {
      up = true;
    } else if (p[j].Y > p[i].Y) {
      if (up) return false;
      bottom = p[j].Y;
    }
    i = j;
  }
  const int first = p[top].Y;
  if (first == bottom) return true;  // flat: no row's centre line lies inside
  ShortChain one, other;
  one.Begin(p, n, 1, top);
  other.Begin(p, n, -1, top);
  std::uint32_t* line = bits + first * stride;
  for (int y = first; y < bottom; ++y, line += stride) {
    const int a = one.Column(y), b = other.Column(y);
    std::uint32_t* const from = line + std::min(a, b);
    std::uint32_t* const to = line + std::max(a, b);
    for (std::uint32_t* q = from; q < to; ++q) *q = argb;
    one.edge.Down();
    other.edge.Down();
  }
  return true;
}

// The outline's segment between two corners on the image: the same pixels as the general
// segment below, one a step along the longer axis from its lower end.
void SegmentOnImage(std::uint32_t* bits, qsizetype stride, PixelPoint a, PixelPoint b, std::uint32_t argb) {
  const int adx = std::abs(b.X - a.X), ady = std::abs(b.Y - a.Y);
  const bool alongX = adx >= ady;
  if (alongX ? b.X < a.X : b.Y < a.Y) std::swap(a, b);
  const int du = alongX ? adx : ady, twoDv = 2 * (alongX ? ady : adx), twoDu = 2 * std::max(du, 1);
  const qsizetype uStep = alongX ? 1 : stride;
  const bool back = alongX ? b.Y < a.Y : b.X < a.X;
  const qsizetype vStep = alongX ? (back ? -stride : stride) : (back ? -1 : 1);
  std::uint32_t* at = bits + a.Y * stride + a.X;
  *at = argb;
  for (int k = 0, rem = du; k < du; ++k) {
    at += uStep;
    rem += twoDv;
    if (rem >= twoDu) {
      rem -= twoDu;
      at += vStep;
    }
    *at = argb;
  }
}

// Every corner on an image of cols × rows pixels: the polygon takes the short paths.
bool CornersOnImage(const PixelPoint* points, int count, int cols, int rows) {
  for (int i = 0; i < count; ++i)
    if (points[i].X < 0 || points[i].Y < 0 || points[i].X >= cols || points[i].Y >= rows) return false;
  return true;
}

// The outline of a polygon wholly on the image, closing the shape (a two-corner one is
// its one segment).
void OutlineOnImage(std::uint32_t* bits, qsizetype stride, const PixelPoint* points, int count, std::uint32_t argb) {
  for (int i = 0; i < count; ++i) {
    SegmentOnImage(bits, stride, points[i], points[i + 1 < count ? i + 1 : 0], argb);
    if (count == 2) break;
  }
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
  // The caller may keep a shared copy: the next direct write detaches first.
  bits_ = nullptr;
  return image_;
}

void QtCanvas::EnsureImage() const {
  TakeBack();
  if (sized_ && !image_.isNull()) return;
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
  bits_ = nullptr;
  put_.Stands = false;
  UpdateScale();
}

QPainter& QtCanvas::Painter() {
  put_.Stands = false;  // the painter is about to draw
  if (!painter_.isActive()) {
    EnsureImage();
    bits_ = nullptr;
    painter_.begin(&image_);
    drawnSinceClear_ = true;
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
  put_.Stands = false;  // a drawing is about to follow
  // The pixels are held only while no painter is open on the image, and for as long as the
  // image is the one they were taken from: then only the widget's size may have moved on.
  if (bits_ && (sized_ || size().expandedTo(QSize(1, 1)) == QSize(cols_, rows_))) {
    drawnSinceClear_ = true;
    return;
  }
  EndPainting();
  EnsureImage();
  drawnSinceClear_ = true;
  // Taken once for the run of fills, lines and points that follows, not once for each.
  if (!bits_) {
    bits_ = image_.bits();
    stride_ = image_.bytesPerLine();
  }
  cols_ = image_.width();
  rows_ = image_.height();
}

void QtCanvas::PutPixel(int x, int y, std::uint32_t argb) {
  if (x < 0 || y < 0 || x >= cols_ || y >= rows_) return;
  reinterpret_cast<std::uint32_t*>(bits_ + y * stride_)[x] = argb;
}

// A line between the rounded ends, both ends lit. It is first cut to a box far wider than
// any image, then drawn as the exact integer line between its ends, visiting only the part
// that lies on the image.
void QtCanvas::PutLine(double px1, double py1, double px2, double py2, Rgb colour) {
  double t0 = 0, t1 = 1;
  const double dx = px2 - px1, dy = py2 - py1;
  // Liang–Barsky against [-kLineBox, kLineBox]²; ends inside it come through unchanged.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {px1 + kLineBox, kLineBox - px1, py1 + kLineBox, kLineBox - py1};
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
  const auto end = [](double from, double d, double t) {
    return static_cast<std::int64_t>(RoundHalfEven(std::clamp(t == 0 ? from : t == 1 ? from + d : from + t * d, -kLineBox, kLineBox)));
  };
  PutSegment(end(px1, dx, t0), end(py1, dy, t0), end(px1, dx, t1), end(py1, dy, t1), ToArgb(colour));
}

// The pixels of the integer line from (x0, y0) to (x1, y1): one a step along the longer
// axis, the other coordinate rounded half up away from the end it starts at. The ends are
// put in order along that axis first, so an edge shared by two polygons gets the same
// pixels whichever way round each polygon runs. Steps off the image are skipped by
// computing where the line enters it, not by walking there.
void QtCanvas::PutSegment(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::uint32_t argb) {
  const std::int64_t cols = cols_, rows = rows_;
  if (std::max(x0, x1) < 0 || std::max(y0, y1) < 0 || std::min(x0, x1) >= cols || std::min(y0, y1) >= rows) return;
  uchar* const bits = bits_;
  const qsizetype stride = stride_;
  const bool xMajor = std::abs(x1 - x0) >= std::abs(y1 - y0);
  // u runs along the longer axis, v along the other; (u, v) is (x, y) or (y, x).
  std::int64_t u0 = xMajor ? x0 : y0, v0 = xMajor ? y0 : x0, u1 = xMajor ? x1 : y1, v1 = xMajor ? y1 : x1;
  if (u1 < u0) {
    std::swap(u0, u1);
    std::swap(v0, v1);
  }
  const std::int64_t du = u1 - u0, dv = std::abs(v1 - v0), sv = v1 < v0 ? -1 : 1;
  const std::int64_t uSize = xMajor ? cols : rows, vSize = xMajor ? rows : cols;
  // Step k puts v = v0 + sv·f(k), f(k) = ⌊(2k·dv + du) / (2du)⌋, for k in [0, du].
  std::int64_t kLo = std::max<std::int64_t>(0, -u0), kHi = std::min(du, uSize - 1 - u0);
  if (std::min(v0, v1) < 0 || std::max(v0, v1) >= vSize) {
    // The line crosses a side of the image along v: keep the steps whose v lies on it.
    if (dv == 0) return;
    // f is non-decreasing: f(k) ≥ m from k = ⌈(2m − 1)·du / (2dv)⌉, f(k) ≤ M up to
    // k = ⌈(2M + 1)·du / (2dv)⌉ − 1.
    const std::int64_t m = sv > 0 ? -v0 : v0 - (vSize - 1), mm = sv > 0 ? vSize - 1 - v0 : v0;
    if (mm < 0) return;
    if (m > 0) kLo = std::max(kLo, CeilDiv((2 * m - 1) * du, 2 * dv));
    if (mm < dv) kHi = std::min(kHi, CeilDiv((2 * mm + 1) * du, 2 * dv) - 1);
  }
  if (kLo > kHi) return;
  const std::int64_t twoDu = 2 * std::max<std::int64_t>(du, 1);
  std::int64_t f = 0, rem = du;
  if (kLo > 0) {
    const std::int64_t num = 2 * kLo * dv + du;
    f = num / twoDu;
    rem = num % twoDu;
  }
  const bool inside = std::min(x0, x1) >= 0 && std::min(y0, y1) >= 0 && std::max(x0, x1) < cols && std::max(y0, y1) < rows;
  if (inside) {
    // Both ends on the image, and so every step: one pixel a step, along x or along y.
    const qsizetype uStep = xMajor ? 1 : stride / 4, vStep = (xMajor ? stride / 4 : 1) * sv;
    std::uint32_t* at = reinterpret_cast<std::uint32_t*>(bits + (xMajor ? v0 : u0) * stride) + (xMajor ? u0 : v0);
    for (std::int64_t k = 0;; ++k) {
      *at = argb;
      if (k == du) break;
      at += uStep;
      rem += 2 * dv;
      if (rem >= twoDu) {
        rem -= twoDu;
        at += vStep;
      }
    }
    return;
  }
  for (std::int64_t k = kLo; k <= kHi; ++k) {
    const std::int64_t u = u0 + k, v = v0 + sv * f;
    const std::int64_t x = xMajor ? u : v, y = xMajor ? v : u;
    if (x >= 0 && y >= 0 && x < cols && y < rows) reinterpret_cast<std::uint32_t*>(bits + y * stride)[x] = argb;
    rem += 2 * dv;
    if (rem >= twoDu) {
      rem -= twoDu;
      ++f;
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
  handedTo_ = nullptr;  // what was drawn is given up: the image is made white
  put_.Stands = false;
  EnsureImage();
  // White in a 32-bit picture is every byte at its highest: one memset, quicker than Qt's
  // pixel-by-pixel fill.
  if (image_.format() == QImage::Format_RGB32)
    std::memset(image_.bits(), 0xFF, static_cast<std::size_t>(image_.sizeInBytes()));
  else
    image_.fill(Qt::white);
  bits_ = nullptr;  // the fill may have detached the image
  drawnSinceClear_ = false;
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

// The polygon is rasterised straight into the image, as a GDI polygon looks: the corners
// are pixel centres; the inside is the even-odd region (self-crossing shapes alternate);
// a pixel is filled when its centre lies inside, and a centre exactly on an edge belongs
// to the polygon only on a left or top edge, so two polygons sharing an edge never both
// fill it. The outline is then drawn over it, one pixel wide, from corner to corner with
// the line rasteriser of DrawLine, closing the shape. Only rows and columns inside the
// image are visited, so corners far outside cost nothing and nothing is written beyond.
void QtCanvas::FillPolygonPx(const PixelPoint* points, int count) {
  if (!points || count < 2) return;
  StartDirectWriting();
  if (CornersOnImage(points, count, cols_, rows_)) {
    auto* const bits = reinterpret_cast<std::uint32_t*>(bits_);
    const qsizetype stride = stride_ / 4;
    if (style_ == FillStyle::Solid && count >= 3 && !FillDownAndUp(bits, stride, points, count, ToArgb(fill_)))
      PutPolygonInside(points, count, ToArgb(fill_));
    OutlineOnImage(bits, stride, points, count, ToArgb(pen_));
    return;
  }
  if (style_ == FillStyle::Solid && count >= 3) PutPolygonInside(points, count, ToArgb(fill_));
  const std::uint32_t argb = ToArgb(pen_);
  const auto near = [](const PixelPoint& c) {
    return std::abs(static_cast<double>(c.X)) <= kLineBox && std::abs(static_cast<double>(c.Y)) <= kLineBox;
  };
  for (int i = 0; i < count; ++i) {
    const PixelPoint& a = points[i];
    const PixelPoint& b = points[i + 1 < count ? i + 1 : 0];
    if (near(a) && near(b)) PutSegment(a.X, a.Y, b.X, b.Y, argb);
    else PutLine(a.X, a.Y, b.X, b.Y, pen_);  // cut to the box first
    if (count == 2) break;  // the one segment, not twice
  }
}

// The crossing of row y lies at x0 + (y − y0)·dx / dy; its column is the ceiling of that.
// From one row to the next the ceiling moves by ⌊dx / dy⌋ or one more, which the rest
// below tells without a division. Edges longer than 2³¹ pixels both ways, whose products
// would not fit, are worked out in doubles each row instead.
void QtCanvas::EdgeWalk::Start(std::int64_t xTop, std::int64_t yTop, std::int64_t xBottom, std::int64_t yBottom,
                               std::int64_t firstRow) {
  constexpr std::int64_t kSafe = std::int64_t{1} << 31;
  top = yTop;
  bottom = yBottom;
  x0_ = xTop;
  y0_ = yTop;
  dx_ = xBottom - xTop;
  dy_ = yBottom - yTop;
  exact_ = dy_ <= kSafe && dx_ <= kSafe && dx_ >= -kSafe;
  if (!exact_) return;
  row_ = firstRow;
  if (firstRow == yTop) {
    // Most edges start on the image: the top row's crossing is the top corner itself.
    column_ = xTop;
    rest_ = 0;
  } else {
    const std::int64_t c = CeilDiv((firstRow - yTop) * dx_, dy_);
    column_ = xTop + c;
    rest_ = c * dy_ - (firstRow - yTop) * dx_;
  }
  // dx = step_·dy + stepRest_ with 0 ≤ stepRest_ < dy: an edge steeper than 45° needs no
  // division, and the others fit a 32-bit one.
  if (dx_ >= 0 && dx_ < dy_) {
    step_ = 0;
    stepRest_ = dx_;
    return;
  }
  if (dx_ < 0 && -dx_ <= dy_) {
    step_ = -1;
    stepRest_ = dx_ + dy_;
    return;
  }
  constexpr std::int64_t kNarrow = std::int64_t{1} << 30;
  if (dx_ < kNarrow && dx_ > -kNarrow && dy_ < kNarrow) {
    const auto dx = static_cast<std::int32_t>(dx_), dy = static_cast<std::int32_t>(dy_);
    step_ = dx / dy;
    stepRest_ = dx % dy;
  } else {
    step_ = dx_ / dy_;
    stepRest_ = dx_ % dy_;
  }
  if (stepRest_ < 0) {
    stepRest_ += dy_;
    --step_;
  }
}

std::int64_t QtCanvas::EdgeWalk::Column(std::int64_t row) {
  if (!exact_) {
    const double at = static_cast<double>(x0_) + static_cast<double>(row - y0_) * static_cast<double>(dx_) / static_cast<double>(dy_);
    return static_cast<std::int64_t>(std::clamp(std::ceil(at), -1.0e12, 1.0e12));
  }
  for (; row_ < row; ++row_) {
    column_ += step_;
    if (stepRest_ > rest_) {
      ++column_;
      rest_ += dy_ - stepRest_;
    } else {
      rest_ -= stepRest_;
    }
  }
  return column_;
}

void QtCanvas::PutPolygonInside(const PixelPoint* points, int count, std::uint32_t argb) {
  const int cols = cols_, rows = rows_;
  int yMin = points[0].Y, yMax = points[0].Y;
  for (int i = 1; i < count; ++i) {
    yMin = std::min(yMin, points[i].Y);
    yMax = std::max(yMax, points[i].Y);
  }
  // Rows whose centres lie in [yMin, yMax): the bottom row belongs to what lies below.
  const int yFirst = std::max(yMin, 0), yEnd = std::min(yMax, rows);
  if (yFirst >= yEnd) return;

  // The edges that cross rows, each walked down row by row; a hexagon needs no heap.
  EdgeWalk smallEdges[16];
  std::int64_t smallCross[16];
  std::vector<EdgeWalk> manyEdges;
  std::vector<std::int64_t> manyCross;
  EdgeWalk* edges = smallEdges;
  std::int64_t* cross = smallCross;
  if (count > 16) {
    manyEdges.resize(static_cast<std::size_t>(count));
    manyCross.resize(static_cast<std::size_t>(count));
    edges = manyEdges.data();
    cross = manyCross.data();
  }
  int edgeCount = 0;
  for (int i = 0; i < count; ++i) {
    const PixelPoint& a = points[i];
    const PixelPoint& b = points[i + 1 < count ? i + 1 : 0];
    if (a.Y == b.Y) continue;  // a horizontal edge crosses no row
    const PixelPoint& top = a.Y < b.Y ? a : b;
    const PixelPoint& bottom = a.Y < b.Y ? b : a;
    if (bottom.Y <= yFirst || top.Y >= yEnd) continue;
    edges[edgeCount++].Start(top.X, top.Y, bottom.X, bottom.Y, std::max(top.Y, yFirst));
  }

  uchar* const bits = bits_;
  const qsizetype stride = stride_;
  if (count == 3) {
    // A triangle's rows each cross exactly two of its edges (a row through a corner meets
    // one edge that ends there and one that starts): the inside runs from the one further
    // left to the other.
    for (int y = yFirst; y < yEnd; ++y) {
      std::int64_t a = -1, b = -1;
      for (int i = 0; i < edgeCount; ++i) {
        EdgeWalk& e = edges[i];
        if (y < e.top || y >= e.bottom) continue;
        const std::int64_t x = std::clamp<std::int64_t>(e.Column(y), 0, cols);
        if (a < 0) a = x;
        else b = x;
      }
      if (b < 0) continue;
      std::uint32_t* const line = reinterpret_cast<std::uint32_t*>(bits + y * stride);
      std::fill(line + std::min(a, b), line + std::max(a, b), argb);
    }
    return;
  }
  for (int y = yFirst; y < yEnd; ++y) {
    int n = 0;
    for (int i = 0; i < edgeCount; ++i) {
      EdgeWalk& e = edges[i];
      if (y < e.top || y >= e.bottom) continue;  // top row in, bottom row out
      const std::int64_t x = std::clamp<std::int64_t>(e.Column(y), 0, cols);
      // Kept in order as they come: a few crossings a row.
      int k = n++;
      while (k > 0 && cross[k - 1] > x) {
        cross[k] = cross[k - 1];
        --k;
      }
      cross[k] = x;
    }
    std::uint32_t* const line = reinterpret_cast<std::uint32_t*>(bits + y * stride);
    // Centres from the left crossing (included) to the right one (excluded), pair by pair.
    for (int k = 0; k + 1 < n; k += 2) std::fill(line + cross[k], line + cross[k + 1], argb);
  }
}

void QtCanvas::CopyInto(QImage& to, const QImage& from) {
  // Into the room the copy already has: the image drawn on is never shared, so drawing
  // goes on without copying it first.
  if (to.size() != from.size() || to.format() != from.format() || to.isDetached() == false) {
    to = from.copy();
    return;
  }
  std::memcpy(to.bits(), from.constBits(), static_cast<std::size_t>(from.sizeInBytes()));
}

void QtCanvas::HandOver(QImage& to) {
  // Room shared with a copy handed out (a picture on the clipboard) is not drawn on.
  if (to.size() != image_.size() || to.format() != image_.format() || !to.isDetached()) {
    CopyInto(to, image_);
    return;
  }
  std::swap(to, image_);
  handedTo_ = &to;
  bits_ = nullptr;  // image_ is now the other room
}

void QtCanvas::TakeBack() const {
  if (!handedTo_) return;
  CopyInto(image_, *handedTo_);
  handedTo_ = nullptr;
  bits_ = nullptr;
}

void QtCanvas::Show(bool whole) {
  // A canvas cleared and nothing drawn is all white: shown over one just as blank, the
  // screen would not change, so it is neither copied nor painted again.
  const bool blank = !whole && !drawnSinceClear_;
  if (blank && shownBlank_ && shown_.size() == image_.size() && shown_.format() == image_.format()) {
    shownWhole_ = false;
    return;
  }
  HandOver(shown_);
  shownWhole_ = whole;
  shownBlank_ = blank;
  // Shown at once: a run lets no events run between its pictures.
  if (isVisible()) repaint();
}

void QtCanvas::RefreshCanvas() {
  EndPainting();
  EnsureImage();
  if (filePicture_ && !fileShown_) return;  // a picture for the files only
  if (held_ && !filePicture_) {
    HandOver(ready_);
    readyPending_ = true;
    readyWhole_ = drawnSinceClear_;
    return;
  }
  Show(drawnSinceClear_);
}

void QtCanvas::ShowProgress() {
  EndPainting();
  EnsureImage();
  if (filePicture_) return;
  if (!shownWhole_) Show(false);
}

void QtCanvas::HoldPictures(bool held) {
  held_ = held;
  if (held) {
    readyPending_ = false;
    return;
  }
  if (!readyPending_) return;
  readyPending_ = false;
  std::swap(shown_, ready_);
  if (handedTo_) handedTo_ = handedTo_ == &ready_ ? &shown_ : &ready_;
  shownWhole_ = readyWhole_;
  shownBlank_ = false;
  if (isVisible()) repaint();
}

void QtCanvas::SetFileSize(QSize size) {
  fileSize_ = size;
  lastPictureSize_ = PictureRect().size();
}

QRect QtCanvas::PictureRect() const {
  const double ratio = devicePixelRatioF();
  const int w = std::max(1, static_cast<int>(RoundHalfEven(width() * ratio)));
  const int h = std::max(1, static_cast<int>(RoundHalfEven(height() * ratio)));
  if (fileSize_.isEmpty()) return QRect(0, 0, w, h);
  // The files' shape, as large as the canvas holds it, centred.
  const double scale = std::min(double(w) / fileSize_.width(), double(h) / fileSize_.height());
  const int pw = std::clamp(static_cast<int>(RoundHalfEven(fileSize_.width() * scale)), 1, w);
  const int ph = std::clamp(static_cast<int>(RoundHalfEven(fileSize_.height() * scale)), 1, h);
  return QRect((w - pw) / 2, (h - ph) / 2, pw, ph);
}

QImage QtCanvas::ShownImage() const {
  if (!shown_.isNull()) return shown_;
  QImage blank(PictureRect().size(), QImage::Format_RGB32);
  blank.fill(Qt::white);
  return blank;
}

void QtCanvas::SizeToScreen() {
  if (fileSize_.isEmpty() || filePicture_) return;
  EndPainting();
  const QSize wanted = PictureRect().size();
  if (image_.size() != wanted) {
    QImage next(wanted, QImage::Format_RGB32);
    next.fill(Qt::white);
    image_ = std::move(next);
    handedTo_ = nullptr;
    put_.Stands = false;
    bits_ = nullptr;
  }
  sized_ = true;
  UpdateScale();
}

bool QtCanvas::DrawsAtFileSize() const {
  return fileSize_.isEmpty() || QSize(PixelWidth(), PixelHeight()) == fileSize_;
}

void QtCanvas::BeginFilePicture(bool shown) {
  if (fileSize_.isEmpty() || filePicture_) return;
  EndPainting();
  EnsureImage();
  screenImage_ = std::move(image_);
  image_ = QImage(fileSize_, QImage::Format_RGB32);
  put_.Stands = false;
  image_.fill(Qt::white);
  bits_ = nullptr;
  sized_ = true;
  filePicture_ = true;
  fileShown_ = shown;
  UpdateScale();
}

void QtCanvas::EndFilePicture() {
  if (!filePicture_) return;
  EndPainting();
  handedTo_ = nullptr;  // the picture for the files is done with
  image_ = std::move(screenImage_);
  put_.Stands = false;
  screenImage_ = QImage();
  bits_ = nullptr;
  filePicture_ = false;
  UpdateScale();
  // The frames shown give way to the picture of the view, drawn for the screen.
  if (fileShown_) Show(true);
  fileShown_ = false;
}

bool QtCanvas::SaveCanvasBmp(const std::string& path) {
  // The picture is encoded in memory and written by the file helper; the pictures of the
  // program come here under their temporary name and are renamed into place after.
  CanvasPicture picture;
  if (!CopyPicture(picture)) return false;
  return WriteWholeFile(path, BmpFileBytes(picture));
}

bool QtCanvas::CopyPicture(CanvasPicture& picture) {
  EndPainting();
  if (put_.Stands && (sized_ || size().expandedTo(QSize(1, 1)) == QSize(put_.Picture.Width, put_.Picture.Height))) {
    // The picture put last, nothing drawn since, and the image of its size: its pixels.
    const QImage& drawn = handedTo_ ? *handedTo_ : image_;
    if (drawn.format() == QImage::Format_RGB32 && drawn.width() == put_.Picture.Width &&
        drawn.height() == put_.Picture.Height) {
      picture.Width = put_.Picture.Width;
      picture.Height = put_.Picture.Height;
      picture.DotsPerMetreX = drawn.dotsPerMeterX();
      picture.DotsPerMetreY = drawn.dotsPerMeterY();
      std::swap(picture.Pixels, put_.Picture.Pixels);
      put_.Stands = false;
      return true;
    }
  }
  // A picture just shown is read where it lies, without taking it back first.
  if (!handedTo_ || !sized_) EnsureImage();
  const QImage& drawn = handedTo_ ? *handedTo_ : image_;
  // 0xffRRGGBB a pixel, as the canvas draws; any other image is converted first.
  const QImage image = drawn.format() == QImage::Format_RGB32 ? drawn : drawn.convertToFormat(QImage::Format_RGB32);
  bits_ = nullptr;  // the image is shared while it is read
  picture.Width = image.width();
  picture.Height = image.height();
  picture.DotsPerMetreX = image.dotsPerMeterX();
  picture.DotsPerMetreY = image.dotsPerMeterY();
  const auto width = static_cast<std::size_t>(picture.Width);
  // Row after row into the room the picture already has (a frame's picture is used again).
  picture.Pixels.clear();
  picture.Pixels.reserve(width * static_cast<std::size_t>(picture.Height));
  for (int y = 0; y < picture.Height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    picture.Pixels.insert(picture.Pixels.end(), row, row + width);
  }
  return true;
}

bool QtCanvas::FillApart(CanvasPicture& picture, const PixelPoint* points, int count, Rgb fill, Rgb pen) const {
  if (!points || count < 2) return true;  // nothing drawn, as on the canvas
  const int cols = picture.Width, rows = picture.Height;
  const auto pixels = static_cast<std::size_t>(std::max(cols, 0)) * static_cast<std::size_t>(std::max(rows, 0));
  if (cols <= 0 || rows <= 0 || picture.Pixels.size() != pixels) return false;
  // Only the quick path of a polygon wholly on the image, whose every row crosses two edges.
  if (!CornersOnImage(points, count, cols, rows)) return false;
  std::uint32_t* const bits = picture.Pixels.data();
  if (count >= 3 && !FillDownAndUp(bits, cols, points, count, ToArgb(fill))) return false;
  OutlineOnImage(bits, cols, points, count, ToArgb(pen));
  return true;
}

bool QtCanvas::PutPicture(CanvasPicture& picture) {
  EndPainting();
  if (drawnSinceClear_ || handedTo_) return false;
  EnsureImage();
  if (image_.format() != QImage::Format_RGB32 || image_.width() != picture.Width || image_.height() != picture.Height ||
      picture.Pixels.size() != static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height))
    return false;
  const auto width = static_cast<std::size_t>(picture.Width);
  for (int y = 0; y < picture.Height; ++y)
    std::memcpy(image_.scanLine(y), picture.Pixels.data() + width * static_cast<std::size_t>(y), width * 4);
  bits_ = nullptr;  // scanLine may have detached the image
  drawnSinceClear_ = true;
  // Its pixels are kept as they are: the picture's files take them without a copy, for as
  // long as nothing else is drawn. The picture gets the room of the last one put.
  std::swap(put_.Picture.Pixels, picture.Pixels);
  put_.Picture.Width = picture.Width;
  put_.Picture.Height = picture.Height;
  put_.Stands = true;
  return true;
}

int QtCanvas::PixelWidth() const { return sized_ ? image_.width() : width(); }
int QtCanvas::PixelHeight() const { return sized_ ? image_.height() : height(); }
double QtCanvas::OuterAspect() const {
  const QRect outer = frameGeometry();
  return outer.height() > 0 ? static_cast<double>(outer.width()) / outer.height() : 1.0;
}

void QtCanvas::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const double ratio = devicePixelRatioF();
  const QRect place = PictureRect();
  const QRectF target(place.x() / ratio, place.y() / ratio, place.width() / ratio, place.height() / ratio);
  // White about the picture, and in its place until the first picture.
  p.fillRect(event->rect(), Qt::white);
  if (shown_.isNull()) return;
  // A picture drawn for this place lies on the screen's pixels one to one; one drawn for
  // another size (the window being resized, frames at the files' size) is scaled smoothly
  // until the picture for this size comes.
  if (shown_.size() != place.size()) p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawImage(target, shown_, QRectF(shown_.rect()));
}

void QtCanvas::resizeEvent(QResizeEvent*) {
  EndPainting();
  // Before anything is drawn the image is made when first needed, at the size then: the
  // window opens without one.
  if (!sized_) {
    if (image_.isNull()) UpdateScale();
    else EnsureImage();
  }
  NoticePictureSize();
}

void QtCanvas::NoticePictureSize() {
  const QSize place = PictureRect().size();
  if (place != lastPictureSize_) {
    lastPictureSize_ = place;
    emit PictureSizeChanged();
  }
}

bool QtCanvas::event(QEvent* event) {
  const bool done = QWidget::event(event);
  // The window went to a screen of other pixels to the point: the same size, more pixels.
  if (event->type() == QEvent::ScreenChangeInternal) NoticePictureSize();
  return done;
}
