// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it follows its size and the screen's pixels, the mouse and the
// keyboard on the view, a dark theme, the names a screen reader reads, the picture's
// commands and the message boxes. Each test runs at one and at two screen pixels to the
// point (two programs, window_tests_x1 and window_tests_x2).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QSvgRenderer>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "core/dome_output.h"
#include "core/dome_state.h"
#include "platform/canvas_view.h"
#include "platform/form1.h"
#include "platform/message_text.h"
#include "platform/picture_menu.h"
#include "platform/qt_canvas.h"
#include "render/dome.h"
#include "render/dual_dome.h"
#include "support/control_names.h"

namespace fs = std::filesystem;

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }

// The client area at the window's first size: the design's 12216 × 8124 twips at 15 a
// pixel, to the nearest.
const QSize kFirstClient(814, 542);
const QSize kFirstCanvas(633, 481);

// The controls a user sees, and where the design puts them at the first size (pixels).
struct Placement {
  const char* Name;
  QRect Design;
};
const Placement kShown[] = {
    {"pct1", {144, 24, 633, 481}},  {"txtN", {32, 8, 13, 19}},     {"Label1", {48, 5, 105, 27}},
    {"lblN", {10, 10, 17, 12}},     {"txta", {48, 48, 20, 19}},    {"lbla", {28, 50, 17, 12}},
    {"txtb", {104, 48, 20, 19}},    {"lblb", {83, 50, 17, 12}},    {"cmdGo", {48, 72, 57, 25}},
    {"cmdEnd", {736, 512, 65, 25}}, {"csh", {432, 507, 89, 12}},   {"txth", {464, 521, 25, 19}},
    {"csv", {776, 224, 12, 81}},    {"txtv", {792, 256, 22, 19}}};

// A picture's colours as 0xRRGGBB, row after row, whatever the image's format.
std::vector<QRgb> PixelsOf(const QImage& image) {
  const QImage plain = image.convertToFormat(QImage::Format_RGB32);
  std::vector<QRgb> pixels;
  pixels.reserve(static_cast<std::size_t>(plain.width()) * plain.height());
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) pixels.push_back(plain.pixel(x, y) & 0xffffffu);
  return pixels;
}

// How many pixels of two pictures of one size differ.
long Differences(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  const std::vector<QRgb> pa = PixelsOf(a), pb = PixelsOf(b);
  long n = 0;
  for (std::size_t i = 0; i < pa.size(); ++i) n += pa[i] != pb[i];
  return n;
}

// The contrast ratio of two colours as the Web Content Accessibility Guidelines 2 define
// it: (L1 + 0.05) / (L2 + 0.05) of their relative luminances, the lighter first.
double Luminance(const QColor& c) {
  const auto channel = [](double v) {
    v /= 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark palette as desktops set it for Fusion: light text on dark grounds.
QPalette DarkPalette() {
  QPalette p;
  const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  p.setColor(QPalette::HighlightedText, Qt::black);
  p.setColor(QPalette::ToolTipBase, base);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
  return p;
}

// Nothing is written: the pictures drawn directly, apart from any window.
class NoFiles : public DomeOutput {
 public:
  bool SceneWanted() const override { return false; }
  void AddScenePolygon(const ScenePoint*, int, bool) override {}
  void CloseScene() override {}
  void SavePicture(Canvas&) override {}
  void SaveFrame(Canvas&, DomeShape, int) override {}
};

void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

void SendKey(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

// Lets the window settle: its resizes, the redraw that a new size asks for.
void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class WindowView : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("orbelo-window-" + std::to_string(::getpid()) + "-" + ORBELO_TEST_SCALE);
    fs::remove_all(folder);
    fs::create_directories(folder);
    form = std::make_unique<Form1>();
    form->SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    rules = std::make_unique<Form1Rules>(st, *form, form->Pct1());
    ASSERT_TRUE(StartUp(st, *form, form->Pct1()));
    st.AppDir = folder.string() + "/";
    st.UserFilesDir.clear();
    form->show();
    Settle();
    SetClientSize(kFirstClient);
  }
  void TearDown() override {
    rules.reset();
    form.reset();
    fs::remove_all(folder);
  }

  QWidget* Control(const char* name) const { return form->findChild<QWidget*>(Q(name)); }
  template <class T>
  T* ControlAs(const char* name) const {
    return form->findChild<T*>(Q(name));
  }
  QtCanvas& Canvas() { return form->Pct1(); }
  double Ratio() const { return form->devicePixelRatioF(); }

  void SetClientSize(QSize size) {
    for (int i = 0; i < 3 && form->centralWidget()->size() != size; ++i) {
      form->resize(form->size() + size - form->centralWidget()->size());
      Settle();
    }
    ASSERT_EQ(form->centralWidget()->size(), size);
  }
  void Draw() {
    ControlAs<QPushButton>("cmdGo")->click();
    Settle();
    ASSERT_EQ(st.DomeShown, 1);
  }
  // The picture as the canvas paints it on the screen, at the screen's pixels.
  QImage Painted() {
    QImage shot = Canvas().grab().toImage();
    return shot.copy(Canvas().PictureRect());
  }
  // Step 6 of the dome now in st, drawn directly on a canvas of that many pixels.
  QImage DrawnDirectly(QSize pixels) {
    DomeState& s = st;
    const std::int16_t width = s.CanvasWidth, height = s.CanvasHeight;
    s.CanvasWidth = static_cast<std::int16_t>(pixels.width());
    s.CanvasHeight = static_cast<std::int16_t>(pixels.height());
    QtCanvas bare;
    bare.resize(pixels);
    bare.SetWorldWindow(s.WorldLeft, s.WorldTop, s.WorldRight, s.WorldBottom);
    bare.SetPenColour(MakeRgb(0, 0, 0));
    bare.ClearCanvas();
    NoFiles none;
    DrawDome(s, bare, *form, none, PassKind::Shaded);
    s.CanvasWidth = width;
    s.CanvasHeight = height;
    return bare.Image().copy();
  }

  fs::path folder;
  DomeState st;
  std::unique_ptr<Form1> form;
  std::unique_ptr<Form1Rules> rules;
  std::vector<std::string> messages;
};

// The controls that may overlap at a size, with how many pixels they share.
std::map<std::pair<std::string, std::string>, int> Overlaps(const std::map<std::string, QRect>& places) {
  std::map<std::pair<std::string, std::string>, int> shared;
  for (auto a = places.begin(); a != places.end(); ++a)
    for (auto b = std::next(a); b != places.end(); ++b) {
      const QRect both = a->second.intersected(b->second);
      if (!both.isEmpty()) shared[{a->first, b->first}] = both.width() * both.height();
    }
  return shared;
}

TEST_F(WindowView, AtTheFirstSizeEveryControlStandsWhereTheDesignPutsIt) {
  for (const Placement& p : kShown) {
    SCOPED_TRACE(p.Name);
    const QRect at = Control(p.Name)->geometry();
    if (p.Name == std::string("txth")) {
      // The display of the turn grows about its centre as far as «-180» needs.
      EXPECT_EQ(at.top(), p.Design.top());
      EXPECT_EQ(at.height(), p.Design.height());
      EXPECT_LE(std::abs(at.center().x() - p.Design.center().x()), 1);
    } else {
      EXPECT_EQ(at, p.Design);
    }
  }
  // The picture fills the canvas, at the screen's pixels.
  const QSize pixels(static_cast<int>(std::lround(633 * Ratio())), static_cast<int>(std::lround(481 * Ratio())));
  EXPECT_EQ(Canvas().PictureRect(), QRect(QPoint(0, 0), pixels));
}

// Smaller than at first, as at first, and larger: every control inside the window, none
// over another more than the design itself puts them (the tilt's bar covers the canvas's
// last column), the canvas taking the room, the picture of the files' shape centred on it.
TEST_F(WindowView, AtThreeSizesNoControlLeavesTheWindowOrCoversAnother) {
  std::map<std::string, QRect> first;
  for (const Placement& p : kShown) first[p.Name] = Control(p.Name)->geometry();
  const auto allowed = Overlaps(first);
  for (const QSize client : {QSize(600, 420), kFirstClient, QSize(1200, 800), QSize(1000, 560)}) {
    SCOPED_TRACE(std::to_string(client.width()) + "x" + std::to_string(client.height()));
    SetClientSize(client);
    std::map<std::string, QRect> places;
    for (const Placement& p : kShown) {
      places[p.Name] = Control(p.Name)->geometry();
      EXPECT_TRUE(form->centralWidget()->rect().contains(places[p.Name])) << p.Name;
    }
    for (const auto& [pair, pixels] : Overlaps(places)) {
      SCOPED_TRACE(pair.first + " / " + pair.second);
      ASSERT_TRUE(allowed.count(pair));
      EXPECT_LE(pixels, allowed.at(pair));
    }
    // The canvas grows by what the window grows.
    EXPECT_EQ(places["pct1"].size(), first["pct1"].size() + client - kFirstClient);
    EXPECT_EQ(places["cmdEnd"].bottomRight(), first["cmdEnd"].bottomRight() + QPoint(client.width() - 814, client.height() - 542));
    // The picture: the files' shape as large as the canvas holds it, centred.
    const QRect picture = Canvas().PictureRect();
    const int w = static_cast<int>(std::lround(Canvas().width() * Ratio()));
    const int h = static_cast<int>(std::lround(Canvas().height() * Ratio()));
    EXPECT_LE(std::abs(picture.left() - (w - picture.right() - 1)), 1);
    EXPECT_LE(std::abs(picture.top() - (h - picture.bottom() - 1)), 1);
    EXPECT_TRUE(picture.width() == w || picture.height() == h);
    EXPECT_NEAR(double(picture.width()) / picture.height(), 633.0 / 481.0, 0.01);
  }
}

TEST_F(WindowView, ThePictureOnScreenIsThePictureDrawnDirectlyAtTheScreensPixels) {
  Draw();
  const QSize pixels(static_cast<int>(std::lround(633 * Ratio())), static_cast<int>(std::lround(481 * Ratio())));
  const QImage painted = Painted();
  ASSERT_EQ(painted.size(), pixels);
  EXPECT_EQ(Differences(painted, DrawnDirectly(pixels)), 0);
  // And grown with the window: drawn again at the new size, centred.
  SetClientSize(QSize(1000, 700));
  Settle();
  const QImage grown = Painted();
  EXPECT_EQ(grown.size(), Canvas().PictureRect().size());
  EXPECT_GT(grown.width(), pixels.width());
  EXPECT_EQ(Differences(grown, DrawnDirectly(grown.size())), 0);
}

// The picture file of a drawing in a window made larger is still the canvas at its first
// size, the picture that the first size shows, read back by Qt's own BMP reader.
TEST_F(WindowView, ThePictureFileKeepsTheFirstSizeWhateverTheWindow) {
  Draw();
  const QImage firstPicture = DrawnDirectly(kFirstCanvas);
  form->findChild<QAction*>(Q("mnuBmp"))->trigger();
  SetClientSize(QSize(1200, 800));
  Settle();
  const fs::path bmp = folder / "Dôme_5-3-1.bmp";
  fs::remove(bmp);
  Settle();
  EXPECT_FALSE(fs::exists(bmp)) << "a redraw for the new size alone writes no file";
  Draw();
  ASSERT_TRUE(fs::exists(bmp));
  const QImage file(QString::fromStdString(bmp.string()));
  ASSERT_EQ(file.size(), kFirstCanvas);
  EXPECT_EQ(Differences(file, firstPicture), 0);
  EXPECT_NE(Canvas().PictureRect().size(), kFirstCanvas);
  EXPECT_TRUE(messages.empty());
}

// A drag across the picture and up it moves the two bars by half a degree a pixel: the
// front of the dome follows the mouse to the right and upward; the picture is the one
// the bars give when set so.
TEST_F(WindowView, ADragOnThePictureTurnsTheDomeAsTheBarsDo) {
  Draw();
  auto* csh = ControlAs<QScrollBar>("csh");
  auto* csv = ControlAs<QScrollBar>("csv");
  const QPoint from = Canvas().rect().center();
  SendMouse(&Canvas(), QEvent::MouseButtonPress, from, Qt::LeftButton);
  SendMouse(&Canvas(), QEvent::MouseMove, from + QPoint(20, -10), Qt::LeftButton);
  SendMouse(&Canvas(), QEvent::MouseMove, from + QPoint(40, -20), Qt::LeftButton);
  SendMouse(&Canvas(), QEvent::MouseButtonRelease, from + QPoint(40, -20), Qt::NoButton);
  Settle();
  EXPECT_EQ(csh->value(), 55 - 20);
  EXPECT_EQ(csv->value(), -35 + 10);
  EXPECT_EQ(ControlAs<QLineEdit>("txth")->text(), "35");
  EXPECT_EQ(ControlAs<QLineEdit>("txtv")->text(), "-25");
  const QImage dragged = Painted();

  csh->setValue(55);
  csv->setValue(-35);
  Settle();
  EXPECT_GT(Differences(Painted(), dragged), 0);
  csh->setValue(35);
  csv->setValue(-25);
  Settle();
  EXPECT_EQ(Differences(Painted(), dragged), 0);

  // A notch of the wheel down steps the turn by one, as over the bar.
  QWheelEvent notch(QPointF(from), Canvas().mapToGlobal(QPointF(from)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&Canvas(), &notch);
  Settle();
  EXPECT_EQ(csh->value(), 36);
}

TEST(ViewTurnerRule, TheTurnGoesRoundAndTheTiltStops) {
  EXPECT_EQ(ViewTurner::SpinAfterDrag(170, -40, 1.0), -170);  // 190 is −170
  EXPECT_EQ(ViewTurner::SpinAfterDrag(-170, 40, 1.0), 170);
  EXPECT_EQ(ViewTurner::SpinAfterDrag(0, 40, 2.0), -10);      // a picture twice as large: half the turn
  EXPECT_EQ(ViewTurner::TiltAfterDrag(80, -40, 1.0), 90);
  EXPECT_EQ(ViewTurner::TiltAfterDrag(-80, 40, 1.0), -90);
}

// A redraw from a bar or an angle box leaves the keyboard where it was: ten presses of an
// arrow go to the same control and turn the view by ten degrees.
TEST_F(WindowView, TheFocusStaysOnABarOrABoxThroughTenArrowPresses) {
  Draw();
  EXPECT_EQ(QApplication::focusWidget(), Control("txta")) << "the Draw command puts the keyboard in a";
  struct Case {
    const char* Control;
    const char* Bar;
    int Key;
    int Step;
  };
  for (const Case c : {Case{"csh", "csh", Qt::Key_Right, 1}, Case{"csv", "csv", Qt::Key_Down, 1},
                       Case{"txth", "csh", Qt::Key_Up, 1}, Case{"txtv", "csv", Qt::Key_Down, -1}}) {
    SCOPED_TRACE(c.Control);
    QWidget* target = Control(c.Control);
    target->setFocus();
    Settle();
    const int before = ControlAs<QScrollBar>(c.Bar)->value();
    for (int i = 0; i < 10; ++i) {
      SendKey(QApplication::focusWidget(), c.Key);
      Settle();
      ASSERT_EQ(QApplication::focusWidget(), target) << "press " << i + 1;
    }
    EXPECT_EQ(ControlAs<QScrollBar>(c.Bar)->value(), before + 10 * c.Step);
  }
  // Page Down on the bar goes on by the track's step.
  Control("csh")->setFocus();
  const int before = ControlAs<QScrollBar>("csh")->value();
  SendKey(Control("csh"), Qt::Key_PageDown);
  Settle();
  EXPECT_EQ(ControlAs<QScrollBar>("csh")->value(), before + 5);
}

// Each button shows that it has the keyboard, from the start.
TEST_F(WindowView, EveryButtonShowsItsFocus) {
  for (const char* name : {"cmdGo", "cmdEnd"}) {
    SCOPED_TRACE(name);
    Control("txtN")->setFocus();
    Settle();
    const QImage without = Control(name)->grab().toImage();
    Control(name)->setFocus();
    Settle();
    ASSERT_TRUE(Control(name)->hasFocus());
    EXPECT_GT(Differences(Control(name)->grab().toImage(), without), 0);
  }
}

// In a dark Fusion theme the window still reads: every label's text against the ground
// it is painted on, every box's text against its ground, at a contrast of 4.5 or more.
TEST(DarkTheme, EveryLabelAndBoxReads) {
  const QPalette kept = QApplication::palette();
  QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
  ASSERT_NE(fusion, nullptr);
  QApplication::setStyle(fusion);
  QApplication::setPalette(DarkPalette());
  {
    Form1 form;
    form.show();
    Settle();
    for (const char* name : {"lblN", "lbla", "lblb", "Label1"}) {
      SCOPED_TRACE(name);
      auto* label = form.findChild<QLabel*>(Q(name));
      const QWidget* ground = label->autoFillBackground() ? label : label->parentWidget();
      const QColor text = label->palette().color(QPalette::WindowText);
      EXPECT_GE(Contrast(text, ground->palette().color(QPalette::Window)), 4.5);
      // The painted label holds its text's colour.
      const QImage painted = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
      double best = 1;
      const QColor back = ground->palette().color(QPalette::Window);
      for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) best = std::max(best, Contrast(QColor(painted.pixel(x, y)), back));
      EXPECT_GE(best, 4.5);
    }
    for (const char* name : {"txtN", "txta", "txtb", "txth", "txtv"}) {
      SCOPED_TRACE(name);
      const QPalette p = form.findChild<QLineEdit*>(Q(name))->palette();
      EXPECT_GE(Contrast(p.color(QPalette::Text), p.color(QPalette::Base)), 4.5);
    }
  }
  QApplication::setPalette(kept);
}

// A screen reader finds a name for every control and for the canvas, and the label of each box.
TEST_F(WindowView, EveryControlHasAnAccessibleName) {
  for (int i = 0; i < ControlCount(); ++i) {
    const ControlKind kind = ControlKindAt(i);
    if (kind == ControlKind::MenuItem || kind == ControlKind::Window) continue;
    const char* name = ControlNameAt(i);
    SCOPED_TRACE(name);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(Control(name));
    ASSERT_NE(access, nullptr);
    EXPECT_FALSE(access->text(QAccessible::Name).trimmed().isEmpty());
    if (kind != ControlKind::Label) {
      EXPECT_FALSE(access->text(QAccessible::Description).trimmed().isEmpty());
    }
  }
  EXPECT_EQ(ControlAs<QLabel>("lblN")->buddy(), Control("txtN"));
  EXPECT_EQ(ControlAs<QLabel>("lbla")->buddy(), Control("txta"));
  EXPECT_EQ(ControlAs<QLabel>("lblb")->buddy(), Control("txtb"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Control("txta"))->text(QAccessible::Name), "a");
}

// «Copier l'image» puts the picture on the screen on the clipboard; «Enregistrer l'image
// sous…» writes it as PNG, BMP or SVG, read back by Qt's readers pixel for pixel; and
// «Imprimer l'image…» prints one page holding it, as poppler's readers see the PDF.
TEST_F(WindowView, TheClipboardTheSavedFilesAndThePrintHoldThePicture) {
  Draw();
  const QImage shown = Painted();
  form->findChild<QAction*>(Q("mnuCopierImage"))->trigger();
  EXPECT_EQ(Differences(QApplication::clipboard()->image(), shown), 0);

  std::string asked;
  form->SetFileAsker([&](const FileQuestion&) -> std::optional<std::string> { return asked; });
  for (const char* name : {"vue.png", "vue.bmp", "vue.svg"}) {
    SCOPED_TRACE(name);
    asked = (folder / name).string();
    form->findChild<QAction*>(Q("mnuEnregistrerImage"))->trigger();
    ASSERT_TRUE(fs::exists(asked));
    QImage read;
    if (std::string(name).ends_with(".svg")) {
      QSvgRenderer svg(QString::fromStdString(asked));
      ASSERT_TRUE(svg.isValid());
      EXPECT_EQ(svg.viewBox(), QRect(QPoint(0, 0), shown.size()));
      read = QImage(shown.size(), QImage::Format_RGB32);
      read.fill(Qt::black);
      QPainter painter(&read);
      svg.render(&painter);
    } else {
      read = QImage(QString::fromStdString(asked));
    }
    EXPECT_EQ(Differences(read, shown), 0);
  }
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(form->findChild<QAction*>(Q("mnuCopierImage"))->shortcut(), QKeySequence(QKeySequence::Copy));
  EXPECT_EQ(form->findChild<QAction*>(Q("mnuEnregistrerImage"))->shortcut(), QKeySequence(QKeySequence::Save));
  EXPECT_EQ(form->findChild<QAction*>(Q("mnuImprimerImage"))->shortcut(), QKeySequence(QKeySequence::Print));
  // The canvas's own menu holds the same three.
  EXPECT_EQ(Canvas().contextMenuPolicy(), Qt::ActionsContextMenu);
  EXPECT_EQ(Canvas().actions().size(), 3);

  const fs::path pdf = folder / "vue.pdf";
  form->SetPrintAsker([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    return true;
  });
  form->findChild<QAction*>(Q("mnuImprimerImage"))->trigger();
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_TRUE(messages.empty());
  form->SetPrintAsker([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((folder / "absent" / "vue.pdf").string()));
    return true;
  });
  form->findChild<QAction*>(Q("mnuImprimerImage"))->trigger();
  EXPECT_EQ(messages, std::vector<std::string>{kPictureNotPrinted});
  EXPECT_FALSE(fs::exists(folder / "absent"));
  const auto run = [](const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[512];
      while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
      pclose(pipe);
    }
    return out;
  };
  const std::string info = run("pdfinfo '" + pdf.string() + "' 2>/dev/null");
  if (info.empty()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  const std::size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;
  // One picture of the canvas's pixels on the page.
  const std::string images = run("pdfimages -list '" + pdf.string() + "' 2>/dev/null");
  EXPECT_NE(images.find(" " + std::to_string(shown.width()) + " "), std::string::npos) << images;
}

// A step-7 redraw never shows a blank canvas or a half-drawn picture: every painting of
// the canvas shows the picture before or the picture after.
TEST_F(WindowView, ARedrawShowsOnlyWholePictures) {
  form->findChild<QAction*>(Q("mnuE7"))->trigger();
  Draw();
  const QImage before = Painted();
  struct Watch : QObject {
    QtCanvas* canvas;
    std::vector<QImage> seen;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) seen.push_back(canvas->ShownImage());
      return false;
    }
  } watch;
  watch.canvas = &Canvas();
  Canvas().installEventFilter(&watch);
  ControlAs<QScrollBar>("csh")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  Settle();
  Canvas().removeEventFilter(&watch);
  const QImage after = Painted();
  ASSERT_GT(Differences(after, before), 0);
  ASSERT_FALSE(watch.seen.empty());
  for (const QImage& seen : watch.seen) EXPECT_TRUE(Differences(seen, before) == 0 || Differences(seen, after) == 0);
}

// A message box carries the icon of its kind, and its closing marks stay with their word.
TEST(MessageBoxes, TheIconOfTheKindAndNoMarkAloneOnALine) {
  const std::string tooLarge = "Pour éviter des temps de calcul excessifs, le paramètre a ne peut pas dépasser 33 !\rDésolé !";
  EXPECT_EQ(MessageIcon(tooLarge), QMessageBox::Warning);
  EXPECT_EQ(MessageIcon("Désolé! \rErreur imprévue !"), QMessageBox::Critical);
  EXPECT_EQ(MessageIcon("La page Orbelo.htm montre le fichier de scène."), QMessageBox::Information);
  EXPECT_EQ(MessageShownText(tooLarge),
            QString::fromUtf8("Pour éviter des temps de calcul excessifs, le paramètre a ne peut pas dépasser 33\u00A0!\n"
                              "Désolé\u00A0!"));
  EXPECT_EQ(MessageShownText("Le fichier « Dôme.bmp » : où ? ; fin"),
            QString::fromUtf8("Le fichier «\u00A0Dôme.bmp\u00A0»\u00A0: où\u00A0?\u00A0; fin"));

  // The box itself, as the window shows it.
  Form1 form;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      text = box->text();
      icon = box->icon();
      box->accept();
    }
  });
  form.ShowMessage(tooLarge);
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_FALSE(text.contains(QStringLiteral(" !")));
}

}  // namespace
