// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net_document.h"

#include "core/command_messages.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>
#include <memory>

#include "core/dome_state.h"
#include "output/file_write.h"
#include "render/shading.h"

namespace {

QString Q(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QPageSize PageSizeOf(const NetLayout& layout) {
  switch (layout.paper) {
    case NetPaper::A3: return QPageSize(QPageSize::A3);
    case NetPaper::Letter: return QPageSize(QPageSize::Letter);
    // Leaves the switch for the shared return below, which also serves a value outside the enum.
    case NetPaper::A4: break;
  }
  return QPageSize(QPageSize::A4);
}

QColor ColourOf(Rgb rgb) { return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb)); }

// One page in device units of k per millimetre.
void PaintPage(QPainter& painter, const NetPage& page, double k) {
  painter.setRenderHint(QPainter::Antialiasing);
  // Positions, pen widths and text heights are all in millimetres times k, so the PDF and the SVG
  // show the same page at different resolutions.
  auto at = [k](NetPoint p) { return QPointF(p.x * k, p.y * k); };
  // Fills come first, then lines, then texts: each later layer is painted over the earlier ones,
  // so no fill hides a cut, a fold or a label.
  for (const NetPolygon& polygon : page.polygons) {
    QPolygonF shape;
    for (const NetPoint& p : polygon.corners) shape << at(p);
    painter.setBrush(ColourOf(polygon.fill));
    if (polygon.outlined) {
      QPen pen(QColor(60, 60, 60), 0.12 * k);
      pen.setJoinStyle(Qt::RoundJoin);
      painter.setPen(pen);
    } else {
      painter.setPen(Qt::NoPen);
    }
    painter.drawPolygon(shape);
  }
  painter.setBrush(Qt::NoBrush);
  for (const NetLine& line : page.lines) {
    QPen pen;
    pen.setCapStyle(Qt::FlatCap);
    switch (line.stroke) {
      case NetStroke::Cut:
        pen = QPen(Qt::black, 0.3 * k, Qt::SolidLine, Qt::RoundCap);
        break;
      case NetStroke::Fold:
        pen = QPen(QColor(40, 40, 40), 0.25 * k, Qt::CustomDashLine, Qt::FlatCap);
        pen.setDashPattern({6, 4});  // in pen widths: 1,5 mm dashes, 1 mm gaps
        break;
      case NetStroke::FaintFold:
        pen = QPen(QColor(150, 150, 150), 0.15 * k, Qt::CustomDashLine, Qt::FlatCap);
        // Also in pen widths: 0.15 mm times 6 makes dashes and gaps of 0.9 mm each.
        pen.setDashPattern({6, 6});
        break;
      case NetStroke::Thin:
        pen = QPen(Qt::black, 0.2 * k, Qt::SolidLine, Qt::FlatCap);
        break;
    }
    painter.setPen(pen);
    painter.drawLine(at(line.from), at(line.to));
  }
  for (const NetText& text : page.texts) {
    painter.setPen(ColourOf(text.colour));
    QFont font(QStringLiteral("Liberation Sans"));
    // QFont takes whole pixel sizes above zero, hence the rounding and the floor of 1. A 3 mm text
    // is 30 pixels at k = 10 and 71 at 600 dots per inch.
    font.setPixelSize(std::max(1, int(std::lround(text.heightMm * k))));
    font.setBold(text.bold);
    painter.setFont(font);
    // Measured for the device being painted, so that the centring below agrees with the text as
    // drawn there.
    const QFontMetricsF metrics(font, painter.device());
    // Each text moves and turns the coordinate system; without this save and the restore at the
    // end, the shifts would pile up from one text to the next.
    painter.save();
    painter.translate(at(text.at));
    painter.rotate(-text.angleDegrees);  // the page's y runs downwards
    const QString words = Q(text.text);
    if (text.centred) {
      const double width = metrics.horizontalAdvance(words);
      // drawText places the baseline, not the middle. With an ascent of 9 and a descent of 2 the
      // baseline goes 3.5 below the centre, and the text spans from -5.5 to 5.5.
      painter.drawText(QPointF(-width / 2, (metrics.ascent() - metrics.descent()) / 2), words);
    } else {
      // Here the text's point is the left end of its baseline.
      painter.drawText(QPointF(0, 0), words);
    }
    painter.restore();
  }
}

// The PDF file's bytes: every page on one paper size.
QByteArray PdfBytes(const NetLayout& layout, const std::string& title) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block matters: at its end the painter is destroyed before the writer, which
    // completes the document, and only then is the buffer read.
    QPdfWriter writer(&buffer);
    constexpr int kDpi = 600;
    writer.setResolution(kDpi);
    writer.setPageSize(PageSizeOf(layout));
    // With no margins the painter's origin is the corner of the sheet, where the layout's
    // millimetres are counted from.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(Q(title));
    writer.setCreator(QStringLiteral("Orbelo"));
    QPainter painter(&writer);
    // Dots per millimetre, about 23.62: the 210 mm width of an A4 sheet is about 4961 dots.
    const double k = kDpi / 25.4;
    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
      // The writer already stands on a first page when painting begins; asking for one before page
      // 0 would leave a blank sheet in front.
      if (p > 0) writer.newPage();
      PaintPage(painter, layout.pages[p], k);
    }
  }
  return buffer.data();
}

QByteArray SvgBytes(const NetLayout& layout, const NetPage& page, const std::string& title) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // Ten device units a millimetre; the file's size is in millimetres.
    constexpr double k = 10;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // 254 units to the inch of 25.4 mm is the same ten per millimetre as k, so an A4 page of 2100
    // by 2970 units is declared as 210 by 297 mm. Change the two together.
    svg.setResolution(254);
    svg.setSize(QSize(int(std::lround(layout.pageWidthMm * k)), int(std::lround(layout.pageHeightMm * k))));
    svg.setViewBox(QRectF(0, 0, layout.pageWidthMm * k, layout.pageHeightMm * k));
    svg.setTitle(Q(title));
    QPainter painter(&svg);
    // An SVG has no background of its own; without this the sheet would be transparent.
    painter.fillRect(QRectF(0, 0, layout.pageWidthMm * k, layout.pageHeightMm * k), Qt::white);
    PaintPage(painter, page, k);
  }
  return buffer.data();
}

// Copies by length, so zero bytes inside a PDF do not cut it short.
std::string Bytes(const QByteArray& data) { return std::string(data.constData(), std::size_t(data.size())); }

}  // namespace

// Builds the lights once and returns a function that can be called for many faces. The function
// holds shared pointers to both the state and the shading made from it, so they live as long as
// any copy of it, well after this call has returned.
std::function<Rgb(double, double, double)> NetFaceColours(bool colour) {
  auto st = std::make_shared<DomeState>();
  st->PiValue = static_cast<float>(std::acos(-1.0));
  ComputeLights(*st);
  auto shading = std::make_shared<FaceShading>(*st, colour);
  return [st, shading](double x, double y, double z) { return shading->Colour(x, y, z); };
}

// Stops at the first file that cannot be saved. SVG pages saved before it stay on disk and are
// already listed in written, so a caller can tell what exists even after a failure. An SVG layout
// without pages writes nothing and counts as done.
std::optional<std::string> WriteNetDocument(const NetLayout& layout, const std::string& path, NetFileKind kind,
                                            const std::string& title, std::vector<std::string>* written) {
  if (kind == NetFileKind::Pdf) {
    if (auto problem = SaveChosenFile(path, Bytes(PdfBytes(layout, title)))) return problem;
    if (written) written->push_back(path);
    return std::nullopt;
  }
  for (std::size_t p = 0; p < layout.pages.size(); ++p) {
    // Pages are counted from 0 here and from 1 in the file names.
    const std::string pagePath = NetSvgPagePath(path, int(p) + 1);
    if (auto problem = SaveChosenFile(pagePath, Bytes(SvgBytes(layout, layout.pages[p], title)))) return problem;
    if (written) written->push_back(pagePath);
  }
  return std::nullopt;
}

int RunNetCommand(const CommandArgs& args, std::ostream&, std::ostream& err) {
  const char kUsage[] = " (Orbelo --net FICHIER N a b [--dual] [--cut F] [--diameter MM] [--paper A4|A3|Letter])";
  NetCommandReading reading = ReadNetCommand(args);
  // A bad command line is refused before any Qt application is started.
  if (!reading.request) return command_messages::RefuseCommand(err, reading.reason + kUsage, "net");
  // Text needs the font database of a GUI application; no display is needed for it, and
  // what Qt says of the desktop around it is no concern of this command's user.
  std::unique_ptr<QGuiApplication> app;
  if (!QGuiApplication::instance()) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Qt reads the platform when the application is constructed, so this has to be set before
    // that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv for its whole life, so they must not be
    // locals that end with this block.
    static int argc = 1;
    static char name[] = "Orbelo";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  // Set on the request before BuildNet receives it, since the command's reading supplies no
  // colours here.
  reading.request->faceColour = NetFaceColours(true);
  const NetBuild build = BuildNet(*reading.request);
  if (!build.layout) return command_messages::RefuseCommand(err, build.reason, "net");
  const NetRequest& r = *reading.request;
  // For example "Patron du dôme 5-2-1" for five faces to a vertex, a = 2 and b = 1.
  const std::string title = std::string(r.dual ? "Patron du dual du dôme " : "Patron du dôme ") +
                            std::to_string(r.facesPerVertex) + "-" + std::to_string(r.a) + "-" + std::to_string(r.b);
  if (auto problem = WriteNetDocument(*build.layout, reading.path, reading.kind, title))
    return command_messages::FailCommand(err, *problem, "net");
  return kExitDone;
}
