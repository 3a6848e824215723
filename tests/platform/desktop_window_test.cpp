// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a desktop shows it, offscreen: every value that a text box can hold
// is seen whole in its font, and the windows carry the program's icon.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFrame>
#include <string>
#include <vector>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "core/dome_state.h"
#include "core/help_window.h"
#include "platform/form1.h"
#include "platform/qt_canvas.h"

namespace {

// The width a line edit gives its text: the box less its frame, its text margins and the
// two pixels of room that QLineEdit keeps on each side of the text.
int TextRoom(QLineEdit& box) {
  QStyleOptionFrame option;
  option.initFrom(&box);
  option.rect = box.rect();
  option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
  const QMargins margins = box.textMargins();
  return contents.width() - margins.left() - margins.right() - 2 * 2;
}

class ShownWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    ASSERT_TRUE(StartUp(st, form, form.Pct1()));
    form.show();
  }
  Form1 form;
  std::vector<std::string> messages;
  DomeState st;
  Form1Rules rules{st, form, form.Pct1()};
};

TEST_F(ShownWindow, EveryTextBoxShowsItsWidestValueWhole) {
  struct Case {
    const char* box;
    int low, high;  // every value the box shows: its scroll bar's range, or what the Draw command takes
  };
  const Case cases[] = {{"txtN", 3, 5}, {"txta", 1, 33}, {"txtb", 0, 33}, {"txth", -180, 180}, {"txtv", -90, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    auto* box = form.findChild<QLineEdit*>(QString::fromUtf8(c.box));
    ASSERT_NE(box, nullptr);
    const QFontMetrics metrics(box->font());
    const int room = TextRoom(*box);
    QString widest;
    for (int v = c.low; v <= c.high; ++v) {
      const QString text = QString::number(v);
      if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest)) widest = text;
    }
    EXPECT_LE(metrics.horizontalAdvance(widest), room)
        << "«" << widest.toStdString() << "» needs " << metrics.horizontalAdvance(widest) << " px, the box gives "
        << room << " px in " << box->font().family().toStdString() << " " << box->font().pointSizeF();
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(ShownWindow, TheWindowsCarryTheProgramsIconInTheUsualSizes) {
  for (QWidget* window : std::vector<QWidget*>{&form, dynamic_cast<QWidget*>(&form.Help())}) {
    SCOPED_TRACE(window->objectName().toStdString());
    const QIcon icon = window->windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    // Drawn, not blank: the sphere fills the middle, the corners stay clear.
    const QImage picture = icon.pixmap(QSize(64, 64)).toImage();
    ASSERT_EQ(picture.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(picture.pixel(32, 32)), 255);
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
  }
}

// The pictures built into the program are those of the icon theme's PNG files, read from
// the files themselves, pixel for pixel at every size, and listed in the same order as the
// folders of the sizes (the order the window system receives them in).
TEST_F(ShownWindow, TheIconsPicturesAreThoseOfItsPngFiles) {
  const QIcon icon = form.windowIcon();
  QList<QSize> byFolderName;
  for (const char* folder : {"128x128", "16x16", "22x22", "24x24", "256x256", "32x32", "48x48", "64x64"}) {
    SCOPED_TRACE(folder);
    const QImage file(QStringLiteral(ORBELO_ICON_DIR "/%1/apps/orbelo.png").arg(QLatin1String(folder)));
    ASSERT_FALSE(file.isNull());
    byFolderName << file.size();
    const QImage shown = icon.pixmap(file.size()).toImage();
    const QImage expected = QPixmap::fromImage(file).toImage();
    ASSERT_EQ(shown.size(), expected.size());
    EXPECT_EQ(shown.format(), expected.format());
    EXPECT_TRUE(shown == expected);
  }
  EXPECT_EQ(icon.availableSizes(), byFolderName);
}

}  // namespace
