// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/builder_sheet.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <vector>

namespace {

// Lays the builder's sheet out twice with the same code: a first pass without a painter only moves
// a position down the pages and counts them, and a second pass draws, so that each footer can give
// the total. Layout holds that position and the page number, and its text, picture and table steps
// move the position down and begin a page when room runs out. Whatever takes space must therefore
// take the same space in both passes. The PDF and SVG functions draw into a buffer in memory and
// return its bytes.
QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A sheet laid out page by page, first to count the pages, then to draw them.
class Layout {
 public:
  // A null painter makes this a counting pass. The device must already have its page size and
  // resolution, because its measures are read here once and kept.
  Layout(QPagedPaintDevice& device, QPainter* painter, int pageCount, const QString& title)
      : device_(device), painter_(painter), pageCount_(pageCount), title_(title) {
    // Device units in a millimetre: at 300 dots an inch, 300 / 25.4 is about 11.8.
    mm_ = device.logicalDpiY() / 25.4;
    const QRectF page(0, 0, device.width(), device.height());
    // The bottom margin holds the footer, which is drawn from 4 to 10 mm below the body.
    body_ = page.adjusted(14 * mm_, 14 * mm_, -14 * mm_, -16 * mm_);
    y_ = body_.top();
    body8_ = QFont("Liberation Sans");
    body8_.setPointSizeF(8);
    bold_ = body8_;
    bold_.setBold(true);
    heading_ = body8_;
    heading_.setPointSizeF(12);
    heading_.setBold(true);
    title16_ = heading_;
    title16_.setPointSizeF(16);
  }

  int Pages() const { return page_; }
  double Mm() const { return mm_; }
  QRectF Body() const { return body_; }

  // Room for height on this page, or a new page.
  void Need(double height) {
    // At the top of a page no new one is begun: an item taller than the body would fit no better
    // there and would leave an empty page behind.
    if (y_ + height > body_.bottom() && y_ > body_.top()) NewPage();
  }

  void Title(const QString& text, const QString& under) {
    Text(text, title16_, 9 * mm_);
    Text(under, body8_, 6 * mm_);
  }

  void Heading(const QString& text) {
    // Asks for 20 mm though the heading uses 10, so that a heading does not end a page with
    // nothing under it.
    Need(20 * mm_);
    y_ += 3 * mm_;
    Text(text, heading_, 7 * mm_);
  }

  // A picture of the given height across the body.
  void Picture(double height, const BuilderDome& dome, const PictureView& view) {
    Need(height);
    // Only the drawing depends on the painter; the height is taken in both passes.
    if (painter_) DrawStrutPicture(*painter_, QRectF(body_.left(), y_, body_.width(), height), dome, view);
    y_ += height + 2 * mm_;
  }

  // A table: its headings once on each page it runs over, wrapped cells.
  void Table(const SheetSection& section, const std::vector<std::string>& headings) {
    // Each entry of columns is an index into the headings and into each row, so both must be long
    // enough for the largest one.
    const std::size_t n = section.columns.size();
    if (n == 0) return;
    QFont font = body8_;
    // Widths as the widest text of each column wants them, the whole fitted to the page.
    std::vector<double> widths(n, 0);
    // Measured against the device, so that widths come out in the units used for drawing and agree
    // in both passes.
    QFontMetricsF metrics(font, &device_), headMetrics(bold_, &device_);
    const double pad = 1.2 * mm_;
    for (std::size_t c = 0; c < n; ++c) {
      // A heading asks for at most 40 mm and a cell for at most 90 mm; longer text wraps.
      widths[c] = std::min(headMetrics.horizontalAdvance(Q(headings[std::size_t(section.columns[c])])), 40 * mm_);
      for (const auto& row : section.rows)
        widths[c] = std::max(widths[c], std::min(metrics.horizontalAdvance(Q(row[std::size_t(section.columns[c])])), 90 * mm_));
      widths[c] += 2 * pad;
    }
    // Too wide: each column gives up what it has above its longest word, in proportion.
    std::vector<double> least(n, 0);
    // The widest single word is the narrowest a column can be while its lines still break at
    // blanks alone.
    auto longestWord = [&](const QFontMetricsF& m, const std::string& text) {
      double most = 0;
      for (const QString& word : Q(text).split(' ')) most = std::max(most, m.horizontalAdvance(word));
      return most;
    };
    for (std::size_t c = 0; c < n; ++c) {
      least[c] = longestWord(headMetrics, headings[std::size_t(section.columns[c])]);
      for (const auto& row : section.rows) least[c] = std::max(least[c], longestWord(metrics, row[std::size_t(section.columns[c])]));
      // Never above the wanted width, so that what a column can give up is not negative.
      least[c] = std::min(least[c] + 2 * pad, widths[c]);
    }
    double total = 0, room = 0;
    for (std::size_t c = 0; c < n; ++c) total += widths[c], room += widths[c] - least[c];
    if (total > body_.width()) {
      // The share of its spare width each column gives up. Widths 100 and 60 with least widths 40
      // and 40 on a body of 120: 40 too many out of 80 to spare gives 0.5, and the columns become
      // 70 and 50. The 1e-9 avoids a division by zero when there is nothing to spare.
      const double give = std::min(1.0, (total - body_.width()) / std::max(room, 1e-9));
      total = 0;
      for (std::size_t c = 0; c < n; ++c) total += widths[c] -= (widths[c] - least[c]) * give;
    }
    if (total > body_.width()) {
      // Even the longest words do not fit side by side, so all columns shrink by one factor.
      for (double& w : widths) w *= body_.width() / total;
      total = body_.width();
    }

    // Reads the widths by reference, so they must be final by now. The box is 1e6 high to let the
    // text wrap freely; a row of empty cells still gets one line.
    auto rowHeight = [&](const std::vector<QString>& cells, const QFont& f) {
      const QFontMetricsF m(f, &device_);
      double h = m.height();
      for (std::size_t c = 0; c < n; ++c)
        h = std::max(h, m.boundingRect(QRectF(0, 0, widths[c] - 2 * pad, 1e6), Qt::TextWordWrap, cells[c]).height());
      return h + 0.8 * mm_;
    };
    std::vector<QString> head;
    for (int column : section.columns) head.push_back(Q(headings[std::size_t(column)]));
    const double headHeight = rowHeight(head, bold_);
    // Draws at the current position without moving it: the caller adds the height, which keeps the
    // counting pass in step.
    auto drawRow = [&](const std::vector<QString>& cells, const QFont& f, double h, bool shaded) {
      if (!painter_) return;
      painter_->setFont(f);
      double x = body_.left();
      if (shaded) painter_->fillRect(QRectF(x, y_, total, h), QColor(235, 235, 235));
      painter_->setPen(QColor(0, 0, 0));
      for (std::size_t c = 0; c < n; ++c) {
        painter_->drawText(QRectF(x + pad, y_ + 0.4 * mm_, widths[c] - 2 * pad, h), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, cells[c]);
        x += widths[c];
      }
      painter_->setPen(QPen(QColor(160, 160, 160), 0));
      // After the loop x stands at the right edge of the last column, so the line spans the table.
      painter_->drawLine(QPointF(body_.left(), y_ + h), QPointF(x, y_ + h));
    };
    // Room for the headings and about two rows more, so that the headings do not stand alone at
    // the foot of a page.
    Need(headHeight * 3);
    drawRow(head, bold_, headHeight, true);
    y_ += headHeight;
    for (const auto& row : section.rows) {
      std::vector<QString> cells;
      for (int column : section.columns) cells.push_back(Q(row[std::size_t(column)]));
      const double h = rowHeight(cells, font);
      // Breaks the page here and not through Need, because the headings must be drawn again before
      // the row.
      if (y_ + h > body_.bottom()) {
        NewPage();
        drawRow(head, bold_, headHeight, true);
        y_ += headHeight;
      }
      drawRow(cells, font, h, false);
      y_ += h;
    }
    y_ += 2 * mm_;
  }

  // NewPage writes the footer of the page it leaves, so the last page needs this call.
  void Finish() { Footer(); }

 private:
  void Text(const QString& text, const QFont& font, double height) {
    Need(height);
    if (painter_) {
      painter_->setFont(font);
      painter_->setPen(QColor(0, 0, 0));
      painter_->drawText(QRectF(body_.left(), y_, body_.width(), height), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    y_ += height;
  }

  void Footer() {
    if (!painter_) return;
    painter_->setFont(body8_);
    painter_->setPen(QColor(0, 0, 0));
    const QRectF foot(body_.left(), body_.bottom() + 4 * mm_, body_.width(), 6 * mm_);
    painter_->drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, title_);
    painter_->drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                       QString("page %1 / %2").arg(page_).arg(pageCount_ > 0 ? pageCount_ : page_));
  }

  void NewPage() {
    // The footer comes first: it belongs to the page being left and prints that page's number.
    Footer();
    if (painter_) device_.newPage();
    ++page_;
    y_ = body_.top();
  }

  // Neither the device nor the painter is owned; both must outlive the layout.
  QPagedPaintDevice& device_;
  QPainter* painter_;
  int pageCount_;
  QString title_;
  double mm_ = 1;
  QRectF body_;
  double y_ = 0;
  int page_ = 1;
  QFont body8_, bold_, heading_, title16_;
};

// Run once for each pass, so nothing here may depend on which pass it is. The sheet must have at
// least one section, since the first is read for the subtitle.
void LayOut(Layout& layout, const DomeRequest& request, const BuilderDome& dome, const ConstructionSheet& sheet,
            const PictureView& view) {
  std::string under;
  for (const auto& row : sheet.sections.front().rows) {
    const std::string& what = row[kColType];
    // Picks rows by their exact French label; a label changed where the sheet is built would drop
    // out of the subtitle without an error.
    if (what == "classe" || what == "fréquence" || what == "rayon (m)" || what == "coupe" || what == "base")
      under += (under.empty() ? "" : " — ") + what + " : " + row[kColDescription];
  }
  layout.Title(Q(SheetTitle(request) + " — table de construction"), Q(under));
  // The smaller of the two limits: on a body 180 mm wide and 260 high, 117 against 144 gives 117.
  layout.Picture(std::min(layout.Body().height() * 0.45, layout.Body().width() * 0.8), dome, view);
  const std::vector<std::string>& headings = SheetHeadings();
  for (const SheetSection& section : sheet.sections) {
    layout.Heading(Q(section.title));
    layout.Table(section, headings);
  }
  const SheetSection parts = PartsList(sheet);
  // A copy, since the parts list uses the same column indices but names two of them differently.
  std::vector<std::string> partHeadings = headings;
  partHeadings[kColType] = "pièce";
  partHeadings[kColDescription] = "dimensions";
  layout.Heading(Q(parts.title));
  layout.Table(parts, partHeadings);
  layout.Finish();
}

}  // namespace

std::string SheetTitle(const DomeRequest& request) {
  return "Dôme " + std::to_string(request.facesPerVertex) + "-" + std::to_string(request.a) + "-" + std::to_string(request.b) +
         (request.dual ? " (dual)" : "");
}

int PaintBuilderSheet(QPagedPaintDevice& device, const DomeRequest& request, const BuilderDome& dome,
                      const ConstructionSheet& sheet, const PictureView& view) {
  // The counting pass comes first, as its page count goes into the footers of the second.
  Layout count(device, nullptr, 0, Q(SheetTitle(request)));
  LayOut(count, request, dome, sheet, view);
  QPainter painter(&device);
  Layout draw(device, &painter, count.Pages(), Q(SheetTitle(request)));
  LayOut(draw, request, dome, sheet, view);
  painter.end();
  return draw.Pages();
}

QPageSize DefaultPaper() {
  return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize(QPageSize::Letter)
                                                                             : QPageSize(QPageSize::A4);
}

std::string BuilderSheetPdf(const DomeRequest& request, const BuilderDome& dome, const ConstructionSheet& sheet,
                            const PictureView& view, const QPageSize& paper) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block destroys the writer before the buffer is read, so that the document is
    // complete.
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(paper);
    // Page size and resolution must be set before painting, because the layout reads them when it
    // is built.
    pdf.setResolution(300);
    pdf.setTitle(Q(SheetTitle(request)));
    pdf.setCreator("Orbelo");
    PaintBuilderSheet(pdf, request, dome, sheet, view);
  }
  return buffer.data().toStdString();
}

std::string StrutPictureSvg(const DomeRequest& request, const BuilderDome& dome, const PictureView& view) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(800, 800));
  svg.setViewBox(QRect(0, 0, 800, 800));
  svg.setTitle(Q(SheetTitle(request)));
  svg.setDescription("Les entretoises du dôme, une couleur par type.");
  {
    // The painter must end before the buffer is read: the generator finishes the drawing at that
    // point.
    QPainter painter(&svg);
    // An SVG drawing has no background of its own.
    painter.fillRect(QRect(0, 0, 800, 800), Qt::white);
    DrawStrutPicture(painter, QRectF(0, 0, 800, 800), dome, view);
  }
  return buffer.data().toStdString();
}
