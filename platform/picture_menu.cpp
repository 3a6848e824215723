// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/picture_menu.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QSvgGenerator>

#include "output/file_write.h"
#include "platform/form1.h"
#include "platform/qt_canvas.h"

// Copies, saves or prints the picture the canvas last showed, through three commands shared by the
// window's menu and the canvas's own. Each command first takes the image from the canvas. Saving
// asks for a path, lets its ending choose the format, encodes the whole file in memory and only
// then hands the bytes over to be written. Printing sets up the printer, asks the user, then
// paints one page. The questions go through fileAsker_ and printAsker_ when these are set, and
// through Qt's dialogs otherwise.
const char* const kPictureFileFilter = "Image PNG (*.png);;Image BMP (*.bmp);;Dessin SVG (*.svg)";
const char* const kPictureNotPrinted = "L'image n'a pas pu être imprimée : l'imprimante choisie ne l'a pas acceptée.\rDésolé !";

namespace {

std::string BytesOf(const QByteArray& bytes) { return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())); }

// What follows the last dot, in lower case: "vue.2.PNG" gives "png", and a name without a dot
// gives an empty string.
QString EndingOf(const std::string& path) {
  return QFileInfo(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()))).suffix().toLower();
}

}  // namespace

std::optional<std::string> PictureFileBytes(const QImage& picture, const std::string& path) {
  const QString ending = EndingOf(path);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (ending == QLatin1String("png") || ending == QLatin1String("bmp")) {
    if (!picture.save(&buffer, ending == QLatin1String("png") ? "PNG" : "BMP")) return std::nullopt;
    // QBuffer writes straight into bytes, so the encoded file is complete here.
    return BytesOf(bytes);
  }
  if (ending != QLatin1String("svg")) return std::nullopt;
  // One pixel of the picture to a unit of the drawing.
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  // A pixel to a CSS pixel: 96 to the inch.
  svg.setResolution(96);
  svg.setSize(picture.size());
  svg.setViewBox(QRect(QPoint(0, 0), picture.size()));
  svg.setTitle(QStringLiteral("Orbelo"));
  svg.setDescription(QString::fromUtf8("Dôme géodésique"));
  QImage plain = picture;
  // An image with a pixel ratio of 2 would be drawn at half its size, 400 units for 800 pixels,
  // and fill a quarter of the view box. The ratio is reset on a copy, leaving the caller's picture
  // alone.
  plain.setDevicePixelRatio(1);
  QPainter painter(&svg);
  painter.drawImage(QPoint(0, 0), plain);
  // Ending the painter makes the generator finish the document; bytes read earlier would lack its
  // end.
  painter.end();
  return BytesOf(bytes);
}

bool PrintPicture(QPrinter& printer, const QImage& picture) {
  // No printer chosen and no file to print to: nothing can be printed.
  if (!printer.isValid()) return false;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  // Only the size of the printable area is kept: the painter's origin already lies at its corner,
  // so keeping the offset would count the margins twice.
  const QRectF area(QPointF(0, 0), page.size());
  // An 800 by 600 picture on an area of 4000 by 6000 becomes 4000 by 3000, and the next line
  // places it 1500 below the top.
  QSizeF size = QSizeF(picture.size()).scaled(area.size(), Qt::KeepAspectRatio);
  const QRectF target(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(target, picture, QRectF(picture.rect()));
  // A failure on closing the print job is reported like one on opening it.
  return painter.end();
}

// The commands of the window.

void Form1::BuildPictureMenu() {
  QMenu* picture = AddSubmenu(nullptr, "mnuImage", "Image");
  QAction* copy = AddItem(picture, "mnuCopierImage", "Copier l'image", false);
  QAction* save = AddItem(picture, "mnuEnregistrerImage", "Enregistrer l'image sous…", false);
  QAction* print = AddItem(picture, "mnuImprimerImage", "Imprimer l'image…", false);
  copy->setShortcut(QKeySequence::Copy);
  save->setShortcut(QKeySequence::Save);
  print->setShortcut(QKeySequence::Print);
  connect(copy, &QAction::triggered, this, &Form1::CopyPictureToClipboard);
  connect(save, &QAction::triggered, this, &Form1::SavePictureAs);
  connect(print, &QAction::triggered, this, &Form1::PrintPictureAsked);
  // The same three on the canvas's own menu.
  pct1_->setContextMenuPolicy(Qt::ActionsContextMenu);
  // These are the same action objects, not copies, so both menus run the same slots.
  pct1_->addActions({copy, save, print});
}

QImage Form1::PictureOnScreen() const { return pct1_->ShownImage(); }

void Form1::CopyPictureToClipboard() { QApplication::clipboard()->setImage(PictureOnScreen()); }

void Form1::SavePictureAs() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // Falls back to the home folder when the system names no pictures folder or the one named does
  // not exist.
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  const std::string proposed = (QDir(folder).filePath(QString::fromUtf8("Dôme.png"))).toUtf8().toStdString();
  const std::optional<std::string> path = AskFile({"Enregistrer l'image sous", proposed, kPictureFileFilter});
  if (!path) return;
  std::string chosen = *path;
  // A name without one of the three endings is saved as PNG.
  if (EndingOf(chosen) != QLatin1String("png") && EndingOf(chosen) != QLatin1String("bmp") &&
      EndingOf(chosen) != QLatin1String("svg"))
    chosen += ".png";
  // The ending is settled by now: "Dôme.v2" has become "Dôme.v2.png", and the format follows from
  // that.
  const std::optional<std::string> bytes = PictureFileBytes(PictureOnScreen(), chosen);
  if (!bytes) return;
  if (const std::optional<std::string> problem = SaveChosenFile(chosen, *bytes)) ShowMessage(*problem);
}

void Form1::PrintPictureAsked() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("Orbelo"));
  // Taken before the dialog opens, so what is printed is the picture shown when the command was
  // given. Its shape also sets the orientation proposed; a square one counts as landscape.
  const QImage picture = PictureOnScreen();
  printer.setPageOrientation(picture.width() >= picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (printAsker_) {
    // False means the user gave up, as closing the dialog does below: no printing and no message.
    if (!printAsker_(printer)) return;
  } else {
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QString::fromUtf8("Imprimer l'image"));
    if (dialog.exec() != QDialog::Accepted) return;
  }
  if (!PrintPicture(printer, picture)) ShowMessage(kPictureNotPrinted);
}

std::optional<std::string> Form1::AskFile(const FileQuestion& question) {
  if (fileAsker_) return fileAsker_(question);
  const QString chosen =
      QFileDialog::getSaveFileName(this, QString::fromUtf8(question.title.c_str()), QString::fromUtf8(question.proposed.c_str()),
                                   QString::fromUtf8(question.filter.c_str()));
  // The dialog returns an empty name when cancelled, turned here into no answer.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toUtf8().toStdString();
}
