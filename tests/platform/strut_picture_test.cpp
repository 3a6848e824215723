// SPDX-License-Identifier: GPL-3.0-or-later
// The strut picture of the construction window: drawn from the dome's own parts, lit by
// the rows of the tables, turned by a drag and zoomed by the wheel; and the builder's
// boxes of the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QWheelEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "core/dome_state.h"
#include "platform/form1.h"
#include "platform/frm_construction.h"
#include "platform/qt_canvas.h"
#include "platform/strut_drawing.h"
#include "platform/strut_view.h"

namespace {

// The pixels of each strut colour in a picture, or within a small step of it: struts a
// pixel wide are smoothed into the white around them.
std::map<QRgb, int> StrutPixels(const QImage& image, int types) {
  std::map<QRgb, int> wanted;
  // Each wanted colour starts at zero, so a type that is not drawn still has an entry and at()
  // does not throw. The mask drops the alpha byte, and callers must mask the same way to find
  // their colour.
  for (int t = 0; t < types; ++t) wanted[StrutColour(t).rgb() & 0xffffff] = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      // The differences of the three channels are added: a pixel 8 off in each gives 24 and
      // counts, one 9 off in each gives 27 and does not. The colours are tested independently, so
      // one pixel may count for two close ones.
      for (auto& [colour, count] : wanted)
        if (std::abs(qRed(pixel) - qRed(colour)) + std::abs(qGreen(pixel) - qGreen(colour)) +
                std::abs(qBlue(pixel) - qBlue(colour)) <= 24)
          ++count;
    }
  return wanted;
}

QImage Drawn(const BuilderDome& dome, const PictureView& view, const PictureLight& light = {}) {
  QImage image(500, 500, QImage::Format_RGB32);
  // A new QImage holds undefined pixels. The white ground is also what the counts in these tests
  // rely on, since it matches neither the black nor the panel tests.
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawStrutPicture(painter, QRectF(0, 0, 500, 500), dome, view, light);
  return image;
}

TEST(StrutPicture, EveryTypeHasItsOwnColourAndTheFirstOnesReadApartInGrey) {
  std::set<QRgb> colours;
  // The insertion reports false when the colour is already in the set, so a repeat fails at the
  // type that repeats it.
  for (int t = 0; t < 1000; ++t) EXPECT_TRUE(colours.insert(StrutColour(t).rgb()).second) << t;
  // Grey print: the first types differ in lightness by a visible step, or in dash.
  for (int t = 0; t < 12; ++t)
    for (int u = t + 1; u < 12; ++u) {
      // qGray weighs the channels by how bright they look, as a grey print does. Two types closer
      // than 8 levels of 255 must then have different dashes.
      const int greyT = qGray(StrutColour(t).rgb()), greyU = qGray(StrutColour(u).rgb());
      EXPECT_TRUE(std::abs(greyT - greyU) >= 8 || StrutDash(t) != StrutDash(u)) << t << " " << u;
    }
}

TEST(StrutPicture, TheStrutsOfEachTypeAreDrawnInItsColourAndALitTypeWidens) {
  DomeRequest request;
  request.a = 3;
  const BuilderDome dome = BuildBuilderDome(request);
  // The later lines use indices 0 to 2 and the count of three, so a dome with other strut types
  // stops the test here.
  ASSERT_EQ(dome.table.struts.size(), 3u);
  const std::map<QRgb, int> plain = StrutPixels(Drawn(dome, {}), 3);
  // A floor of 50 pixels in a picture of 250,000 shows that the type is really drawn, and leaves
  // room for thin smoothed lines.
  for (const auto& [colour, count] : plain) EXPECT_GT(count, 50) << std::hex << colour;
  // Lit, the type B takes more room, and the others fade.
  const std::map<QRgb, int> lit = StrutPixels(Drawn(dome, {}, {PictureLight::Strut, 1}), 3);
  // Both pictures show the same dome in the same view, so only the light can change the counts. No
  // absolute width is fixed. A faded strut leaves the 24-step range around its colour and so
  // counts for fewer pixels.
  EXPECT_GT(lit.at(StrutColour(1).rgb() & 0xffffff), plain.at(StrutColour(1).rgb() & 0xffffff));
  EXPECT_LT(lit.at(StrutColour(0).rgb() & 0xffffff), plain.at(StrutColour(0).rgb() & 0xffffff));
  // A panel row fills its panels.
  const QImage panels = Drawn(dome, {}, {PictureLight::Panel, 0});
  // High red with low blue picks out the fill of a lit panel. The white ground has blue at 255 and
  // is not counted.
  int filled = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x) filled += qRed(panels.pixel(x, y)) > 240 && qBlue(panels.pixel(x, y)) < 150;
  EXPECT_GT(filled, 1000);
}

TEST(StrutPicture, TheCapShowsItsPlaneAndItsBaseRing) {
  DomeRequest request;
  request.a = 2, request.cutFraction = 0.5;
  const BuilderDome dome = BuildBuilderDome(request);
  // Seen from the side the base ring and the plane are one line across the middle, black.
  const QImage side = Drawn(dome, {0, 0, 1});
  // Keeps the darkest row rather than a fixed one, so the line may lie at any height in the
  // picture.
  int rowDark = 0;
  for (int y = 0; y < 500; ++y) {
    int dark = 0;
    for (int x = 0; x < 500; ++x) dark += qGray(side.pixel(x, y)) < 40;
    rowDark = std::max(rowDark, dark);
  }
  // More than 300 of the 500 columns must be nearly black in a single row. A ring seen at a tilt
  // would spread over many rows and not reach this.
  EXPECT_GT(rowDark, 300) << "the base ring seen edge on";
}

// A complete main window with the construction window opened from its menu, as the user gets it,
// so that the tests go through the real boxes, tables and picture.
class StrutWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    ASSERT_TRUE(StartUp(st, form, form.Pct1()));
    // Filled in before the window is asked for, so it opens on the dome 5, 2, 0 and not on the
    // first-run 5, 3, 1.
    for (const auto& [box, text] : {std::pair{"txtN", "5"}, {"txta", "2"}, {"txtb", "0"}}) form.SetText(box, text);
    form.findChild<QAction*>("mnuTableConstruction")->trigger();
    ASSERT_NE(form.ConstructionForm(), nullptr);
    // What start-up and opening may have said is dropped, so the tests can count their own
    // messages from zero.
    messages.clear();
  }
  // The pointer is used unchecked because a failed fatal check in SetUp keeps the test body from
  // running.
  FrmConstruction& Window() { return *form.ConstructionForm(); }
  template <class T>
  T* Find(const char* name) {
    return Window().findChild<T*>(QString::fromUtf8(name));
  }
  // Return is what hands the text over. This works for plain edit boxes only: a list box is not
  // found under its name as a QLineEdit, which is why the cut is entered by hand further down.
  void Enter(const char* box, const char* text) {
    auto* edit = Find<QLineEdit>(box);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
    QTest::keyClick(edit, Qt::Key_Return);
  }

  DomeState st;
  Form1 form;
  // Declared after the record and the window because it takes both, and so destroyed before them.
  Form1Rules rules{st, form, form.Pct1()};
  std::vector<std::string> messages;
};

TEST_F(StrutWindowTest, ARowChosenLightsItsPartsAndTheMouseTurnsAndZooms) {
  auto* view = Find<StrutView>("picEntretoises");
  ASSERT_NE(view, nullptr);
  EXPECT_GT(view->width(), 200);
  auto* tabs = Find<QTabWidget>("tabTables");
  tabs->setCurrentIndex(1);
  // Row and light go together: row 1 of the strut table must give index 1. The tab is brought
  // forward first, as a user would have to do.
  Find<QTableWidget>("tblEntretoises")->setCurrentCell(1, 0);
  EXPECT_EQ(view->Light().kind, PictureLight::Strut);
  EXPECT_EQ(view->Light().index, 1);
  tabs->setCurrentIndex(2);
  Find<QTableWidget>("tblMoyeux")->setCurrentCell(0, 0);
  EXPECT_EQ(view->Light().kind, PictureLight::Hub);
  tabs->setCurrentIndex(3);
  Find<QTableWidget>("tblPanneaux")->setCurrentCell(1, 0);
  EXPECT_EQ(view->Light().kind, PictureLight::Panel);
  EXPECT_EQ(view->Light().index, 1);
  // The first tab puts the light out although the three tables still have their chosen rows, so
  // the light follows the visible tab too.
  tabs->setCurrentIndex(0);
  EXPECT_EQ(view->Light().kind, PictureLight::None);

  // A copy, not a reference, so it keeps the old angles and zoom while the view changes.
  const PictureView before = view->View();
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
  // The move goes 40 pixels across and 20 down, because a drag along one axis alone might leave
  // either turn or tilt as it was.
  QTest::mouseMove(view, QPoint(140, 120));
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(140, 120));
  // The drag may arrive in steps; what counts is that it turned and tilted.
  EXPECT_NE(view->View().turn, before.turn);
  EXPECT_NE(view->View().tilt, before.tilt);
  // Qt counts 120 for one notch of a common wheel, so 240 is two notches forward, and together
  // they must enlarge by more than 1.2 times. sendEvent delivers at once, so the zoom can be read
  // on the next line.
  QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &wheel);
  EXPECT_GT(view->View().zoom, before.zoom * 1.2);
  // The picture on screen, grabbed: struts of both types drawn.
  const QImage shot = view->grab().toImage();
  // Converted to the pixel format that Drawn uses. Two colours are asked for, as this dome has two
  // strut types.
  const std::map<QRgb, int> pixels = StrutPixels(shot.convertToFormat(QImage::Format_RGB32), 2);
  for (const auto& [colour, count] : pixels) EXPECT_GT(count, 0);
}

TEST_F(StrutWindowTest, TheBuildersBoxesChangeTheTablesAndABadValueIsRefused) {
  Enter("txtReserve", "20");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Window().Values().allowanceMm, 20);
  auto cell = [&](const char* table, int row, const char* heading) {
    // The column is found by its heading, so moving columns does not break the test. A heading
    // that is missing gives a text no expected value equals, and the comparison fails with a clear
    // word.
    auto* t = Find<QTableWidget>(table);
    for (int c = 0; c < t->columnCount(); ++c)
      if (t->horizontalHeaderItem(c)->text() == QString::fromUtf8(heading)) return t->item(row, c)->text().toStdString();
    return std::string("(no column)");
  };
  // The figure fits a strut of 546.5 mm, the shorter one of a two-frequency dome of 1 m radius,
  // less the 20 mm at each of its two ends.
  EXPECT_EQ(cell("tblEntretoises", 0, "longueur de coupe (mm)"), "506.5");
  Enter("txtReserve", "beaucoup");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Réserve du connecteur incorrecte « beaucoup » : un nombre de millimètres de 0 à 1 000.\rLa réserve reste 20 mm.");
  // The refused text does not stay in the box: it shows the value still in force, so screen and
  // tables agree.
  EXPECT_EQ(Find<QLineEdit>("txtReserve")->text().toStdString(), "20");
  EXPECT_EQ(Window().Values().allowanceMm, 20);

  // A bar length adds a fifth tab, the cutting plan, at index 4.
  Enter("txtBarre", "1200");
  EXPECT_EQ(Find<QTabWidget>("tabTables")->count(), 5);
  EXPECT_EQ(Find<QTabWidget>("tabTables")->tabText(4).toStdString(), "Plan de coupe");
  Enter("txtMuret", "-5");
  // The count goes on from the first refusal, so 2 also proves that the bar length 1200 was
  // accepted without a message.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "Hauteur de muret incorrecte « -5 » : un nombre de millimètres de 0 à 100 000.\rPas de muret.");

  Find<QComboBox>("cboCoupe")->setEditText("5/8");
  QTest::keyClick(Find<QComboBox>("cboCoupe")->lineEdit(), Qt::Key_Return);
  Find<QComboBox>("cboBase")->setCurrentIndex(1);
  EXPECT_TRUE(Window().Values().flatBase);
  bool changed = false;
  // One strut type marked as moved is enough: the flat base must change the dome itself and not
  // only the option.
  for (const StrutType& s : Window().Dome().table.struts) changed = changed || s.moved;
  EXPECT_TRUE(changed);
}

TEST_F(StrutWindowTest, EveryNewBoxAndButtonHasAnAltLetterOfItsOwn) {
  std::map<QString, std::string> letters;
  auto take = [&](const QString& text) {
    // The key is empty when the text has no marked letter. A letter already taken makes the
    // insertion fail, and the text of the second holder is reported.
    const QKeySequence key = QKeySequence::mnemonic(text);
    EXPECT_FALSE(key.isEmpty()) << text.toStdString();
    EXPECT_TRUE(letters.emplace(key.toString(), text.toStdString()).second) << text.toStdString();
  };
  for (QLabel* label : Window().findChildren<QLabel*>()) take(label->text());
  for (QGroupBox* group : Window().findChildren<QGroupBox*>()) take(group->title());
  for (QAbstractButton* button : Window().findChildren<QAbstractButton*>())
    if (!button->text().isEmpty()) take(button->text());
  // If the searches found nothing, the loops above would pass without checking anything; this
  // floor of ten letters prevents that.
  EXPECT_GE(letters.size(), 10u);
}

}  // namespace
