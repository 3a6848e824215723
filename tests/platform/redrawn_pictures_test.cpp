// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures on the real window after a sequence of the user's commands: each must be the
// picture that a program just started draws of the same dome, in the same view and tint.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "core/dome_state.h"
#include "platform/form1.h"
#include "platform/qt_canvas.h"

namespace fs = std::filesystem;

namespace {

const char* const kStep6Caption = "Etude et visualisation des dômes géodésiques : étape finale n° 6";

// A program as it starts: the window, its rules, its record, in a folder of its own.
class Program {
 public:
  explicit Program(const fs::path& folder) {
    form.SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    started = StartUp(st, form, form.Pct1());
    st.AppDir = folder.string() + "/";
    form.show();
    // The window is laid out and its canvas sized before the user acts: a canvas sized in
    // the middle of a drawing would have the picture drawn again for the new size.
    QApplication::processEvents();
  }
  void Menu(const char* item) { form.findChild<QAction*>(QString::fromUtf8(item))->trigger(); }
  void Type(const char* box, int value) {
    form.findChild<QLineEdit*>(QString::fromUtf8(box))->setText(QString::number(value));
  }
  QScrollBar* Bar(const char* name) { return form.findChild<QScrollBar*>(QString::fromUtf8(name)); }
  // a and b typed, then a click on "Dessiner !".
  void Draw(int a, int b) {
    Type("txta", a);
    Type("txtb", b);
    QPushButton* go = form.findChild<QPushButton*>(QStringLiteral("cmdGo"));
    QTest::mouseClick(go, Qt::LeftButton, {}, go->rect().center());
  }
  QImage Picture() { return form.Pct1().Image().convertToFormat(QImage::Format_RGB32); }

  Form1 form;
  std::vector<std::string> messages;
  DomeState st;
  Form1Rules rules{st, form, form.Pct1()};
  bool started = false;
};

class RedrawnPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("orbelo-redrawn-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::unique_ptr<Program> Start() {
    auto program = std::make_unique<Program>(folder);
    EXPECT_TRUE(program->started);
    return program;
  }
  fs::path folder;
};

// Pixels of a and b that differ, and how many are not white: a blank pair of pictures
// would be equal for nothing.
struct Difference {
  int Differing = 0;
  int Inked = 0;
};
Difference Compare(const QImage& a, const QImage& b) {
  Difference d;
  if (a.size() != b.size()) return {-1, 0};
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      d.Differing += a.pixel(x, y) != b.pixel(x, y);
      d.Inked += (a.pixel(x, y) & 0xffffff) != 0xffffff;
    }
  return d;
}

// Step 7 of (5, 4, 1) drawn alone, then "Etapes 1 à 7" chosen and the horizontal bar moved
// by 40: the run of every step ends on the dual seen from the new side, which must be the
// dual a program just started draws there. The hexagons of the first picture belong to
// the old view and must not come back.
TEST_F(RedrawnPictures, TheDualAfterAllStepsAndAMoveIsTheDualDrawnFresh) {
  auto used = Start();
  used->Menu("mnuE7");
  used->Draw(4, 1);
  ASSERT_EQ(used->st.DomeShown, 1);
  const QImage first = used->Picture();
  used->Menu("mnuE1a7");
  QScrollBar* csh = used->Bar("csh");
  const int turned = csh->value() + 40;
  csh->setValue(turned);
  const QImage after = used->Picture();
  EXPECT_GT(Compare(first, after).Differing, 0) << "the move turned the dome";

  auto fresh = Start();
  fresh->Bar("csh")->setValue(turned);
  fresh->Menu("mnuE7");
  fresh->Draw(4, 1);
  ASSERT_EQ(fresh->Bar("csh")->value(), turned);
  const Difference d = Compare(after, fresh->Picture());
  EXPECT_GT(d.Inked, after.width() * after.height() / 10) << "a dome is drawn";
  EXPECT_EQ(d.Differing, 0) << "pixels unlike the dual drawn fresh";
  EXPECT_TRUE(used->messages.empty());
  EXPECT_TRUE(fresh->messages.empty());
}

// A tint chosen while step 6 is painted holds from the next face on: chosen before the
// first face, the whole picture is in it, as if it had been chosen before the drawing.
TEST_F(RedrawnPictures, ATintChosenAsStepSixStartsPaintsTheWholePictureInIt) {
  struct Case {
    const char* name;
    const char* before;  // the tint when "Dessiner !" is clicked
    const char* during;  // the tint chosen at the first face
  };
  const Case cases[] = {{"grey", "mnuColor", "mnuGris"}, {"colour", "mnuGris", "mnuColor"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto changed = Start();
    changed->Menu("mnuE6");
    changed->Menu(c.before);
    // The events the picture lets run before its first face: the step-6 caption stands.
    bool chosen = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (chosen || changed->form.windowTitle() != QString::fromUtf8(kStep6Caption)) return;
      chosen = true;
      changed->Menu(c.during);
    });
    watch.start();
    changed->Draw(6, 2);
    watch.stop();
    ASSERT_TRUE(chosen) << "the tint was chosen during the picture";
    ASSERT_TRUE(changed->form.Checked(c.during));
    const QImage picture = changed->Picture();

    auto fresh = Start();
    fresh->Menu("mnuE6");
    fresh->Menu(c.during);
    fresh->Draw(6, 2);
    const Difference d = Compare(picture, fresh->Picture());
    EXPECT_GT(d.Inked, picture.width() * picture.height() / 10) << "a dome is drawn";
    EXPECT_EQ(d.Differing, 0) << "pixels unlike the picture drawn in that tint";

    // The grey picture is grey: the white ground, the black edges and grey faces, no pixel
    // with a hue.
    if (std::string(c.during) == "mnuGris") {
      int hued = 0;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
          const QRgb p = picture.pixel(x, y);
          hued += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
        }
      EXPECT_EQ(hued, 0);
    }
  }
}

}  // namespace
