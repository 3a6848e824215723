// SPDX-License-Identifier: GPL-3.0-or-later
// The domes of steps 6 and 7 as the real canvas shows them.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>
#include <set>
#include <utility>

#include "platform/qt_canvas.h"
#include "output/dome_files.h"
#include "render/dome.h"
#include "render/dome_test_state.h"
#include "render/dual_dome.h"
#include "render/step1.h"
#include "support/fake_window.h"

namespace {

class DomePixels : public ::testing::Test {
 protected:
  DomeState st;
  FakeWindow win;
  DomeFiles files{st, win};
  QtCanvas canvas;

  void Build(int n, int a, int b, bool turn) {
    canvas.resize(633, 481);
    BuildDome(st, win, n, a, b, turn, canvas.PixelWidth(), canvas.PixelHeight());
    // The frames are saved as files: into a folder of the test's own.
    const auto folder = std::filesystem::temp_directory_path() / "orbelo-dome-pixels";
    std::filesystem::create_directories(folder);
    st.AppDir = folder.string() + "/";
    canvas.SetWorldWindow(st.WorldLeft, st.WorldTop, st.WorldRight, st.WorldBottom);
    canvas.SetPenColour(MakeRgb(0, 0, 0));
    canvas.ClearCanvas();
  }
  Rgb At(PixelPoint p) {
    const QRgb c = canvas.Image().pixel(p.X, p.Y);
    return MakeRgb(qRed(c), qGreen(c), qBlue(c));
  }
};

// Octahedron, a = 2, b = 0, unturned: the middle triangle of face 01-02-03 joins the
// pushed edge midpoints (m, 0, m), (0, m, m), (m, m, 0), m = R/√2. Inside it carries the
// shade of its centroid's direction (1, 1, 1), worked from the lights apart from this
// program: red 199, green 243, blue 182, or grey 239; its corners and edges are in the pen
// colour.
TEST_F(DomePixels, TriangleFilledWithItsShadeAndOutlinedInThePen) {
  Build(4, 2, 0, false);
  SelectStep(st, 6);
  const double m = st.Circumradius / std::sqrt(2.0);
  const PixelPoint inside = WorldToPixel(st, 2 * m / 3, 2 * m / 3);
  const PixelPoint corners[3] = {WorldToPixel(st, m, m), WorldToPixel(st, 0, m), WorldToPixel(st, m, 0)};
  const PixelPoint edge = WorldToPixel(st, m / 2, m);
  for (Rgb pen : {MakeRgb(0, 0, 0), MakeRgb(255, 255, 255)}) {
    SCOPED_TRACE(pen);
    canvas.SetPenColour(pen);
    DrawDome(st, canvas, win, files, PassKind::Shaded);
    EXPECT_EQ(At(inside), MakeRgb(199, 243, 182));
    for (const PixelPoint& c : corners) EXPECT_EQ(At(c), pen);
    EXPECT_EQ(At(edge), pen);
  }
  // Grey shades: the same place in the grey of the same centroid.
  st.Drawing.Faces = FaceTint::Grey;
  DrawDome(st, canvas, win, files, PassKind::Shaded);
  EXPECT_EQ(At(inside), MakeRgb(239, 239, 239));
}

// A triangle met several times on a face is filled once, at its last meeting that faces
// the viewer: the image is the same as filling it at every meeting.
struct Sample {
  const char* Name;
  int N, A, B;
  bool Grey;
};

class DomeOnce : public DomePixels, public ::testing::WithParamInterface<Sample> {};

TEST_P(DomeOnce, SameImageAsFillingEveryMeeting) {
  const Sample& s = GetParam();
  Build(s.N, s.A, s.B, true);
  SelectStep(st, 6);
  if (s.Grey) {
    st.Drawing.Faces = FaceTint::Grey;
  }
  DrawDome(st, canvas, win, files, PassKind::Shaded);
  const QImage once = canvas.Image().copy();
  DomeDrawOptions every;
  every.FillEveryOccurrence = true;
  DrawDome(st, canvas, win, files, PassKind::Shaded, every);
  const QImage all = canvas.Image().copy();
  EXPECT_TRUE(once == all);
  // Not a blank picture.
  EXPECT_NE(once.pixel(WorldToPixel(st, 0, 0).X, WorldToPixel(st, 0, 0).Y), qRgb(255, 255, 255));

  // The dual dome: hexagons about the edge points come from both faces.
  SelectStep(st, 7);
  DrawDome(st, canvas, win, files, PassKind::WireFrame);
  DrawDualDome(st, canvas, win, files);
  const QImage dualOnce = canvas.Image().copy();
  DrawDualDome(st, canvas, win, files, every);
  EXPECT_TRUE(dualOnce == canvas.Image());

  // The frames likewise (the last one stays on the canvas).
  if (s.A > 12) return;  // the large ones are slow in a debug build
  DrawDualFrames(st, canvas, win, files);
  const QImage dualFrameOnce = canvas.Image().copy();
  DrawDualFrames(st, canvas, win, files, every);
  EXPECT_TRUE(dualFrameOnce == canvas.Image());
  SelectStep(st, 6);
  DrawDomeFrames(st, canvas, win, files);
  const QImage frameOnce = canvas.Image().copy();
  DrawDomeFrames(st, canvas, win, files, every);
  EXPECT_TRUE(frameOnce == canvas.Image());
}

// The wire frame of step 5 likewise draws each triangle's black edges once.
TEST_P(DomeOnce, WireFrameSameAsDrawingEveryMeeting) {
  const Sample& s = GetParam();
  Build(s.N, s.A, s.B, true);
  SelectStep(st, 5);
  DrawDome(st, canvas, win, files, PassKind::WireFrame);
  const QImage once = canvas.Image().copy();
  canvas.ClearCanvas();
  DomeDrawOptions every;
  every.FillEveryOccurrence = true;
  DrawDome(st, canvas, win, files, PassKind::WireFrame, every);
  EXPECT_TRUE(once == canvas.Image());
  int black = 0;
  for (int y = 0; y < once.height(); ++y)
    for (int x = 0; x < once.width(); ++x) black += once.pixel(x, y) == qRgb(0, 0, 0);
  EXPECT_GT(black, 1000);
}

INSTANTIATE_TEST_SUITE_P(Domes, DomeOnce,
                         ::testing::Values(Sample{"tetra_5_2", 3, 5, 2, false}, Sample{"octa_12_0", 4, 12, 0, true},
                                           Sample{"icosa_7_4", 5, 7, 4, false}, Sample{"icosa_33_0", 5, 33, 0, false},
                                           Sample{"icosa_19_19", 5, 19, 19, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The quick pass (each triangle once, from the tables kept between redraws) against the
// plain pass that fills every entry of the triangle table on every face, in table order:
// the same pixels for steps 6 and 7, at the preset view and at another one.
struct View {
  int Csv, Csh;
};
struct QuickCase {
  const char* Name;
  int N, A, B;
  bool Grey, WhiteEdges;
};

class QuickPass : public DomePixels, public ::testing::WithParamInterface<QuickCase> {
 protected:
  void Turn(const View& v) {
    win.SetValue("csv", v.Csv);
    win.SetValue("csh", v.Csh);
    ApplyTilt(st, win.Value("csv"));
    ApplySpin(st, win.Value("csh"));
  }
  // Step 6, then step 7 (its corner tables, then the dual), quick or plain. The plain
  // pass fills the corner tables in the step-6 pass, entry after entry, as the run of both
  // steps does; the quick one in the pass of step 7 alone.
  struct Pictures {
    QImage Normal, Dual;
    Table3<double> Hexagons;
    Table2<float> Ngons;
  };
  Pictures Draw(bool plain) {
    DomeDrawOptions options;
    options.FillEveryOccurrence = plain;
    Pictures p;
    SelectStep(st, 6);
    if (plain) st.StepOn(7) = 1;
    DrawDome(st, canvas, win, files, PassKind::Shaded, options);
    p.Normal = canvas.Image().copy();
    if (!plain) {
      SelectStep(st, 7);
      DrawDome(st, canvas, win, files, PassKind::WireFrame, options);
    }
    DrawDualDome(st, canvas, win, files, options);
    p.Dual = canvas.Image().copy();
    p.Hexagons = st.HexagonVertices;
    p.Ngons = st.NgonVertices;
    return p;
  }
};

// Entries that differ in two tables of the same shape (every one when the shapes differ).
int EntriesUnlike(const Table3<double>& a, const Table3<double>& b) {
  if (a.Size1() != b.Size1() || a.Size2() != b.Size2() || a.Size3() != b.Size3()) return -1;
  int unlike = 0;
  for (int k = 1; k <= a.Size3(); ++k)
    for (int j = 1; j <= a.Size2(); ++j)
      for (int i = 1; i <= a.Size1(); ++i) unlike += a(i, j, k) != b(i, j, k);
  return unlike;
}
int EntriesUnlike(const Table2<float>& a, const Table2<float>& b) {
  if (a.Rows() != b.Rows() || a.Cols() != b.Cols()) return -1;
  int unlike = 0;
  for (int c = 1; c <= a.Cols(); ++c)
    for (int r = 1; r <= a.Rows(); ++r) unlike += a(r, c) != b(r, c);
  return unlike;
}

int PixelsUnlike(const QImage& a, const QImage& b) {
  int unlike = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) unlike += a.pixel(x, y) != b.pixel(x, y);
  return unlike;
}

int ColoursIn(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return static_cast<int>(colours.size());
}

TEST_P(QuickPass, SamePicturesAsEveryEntryInTableOrder) {
  const QuickCase& c = GetParam();
  Build(c.N, c.A, c.B, true);
  if (c.Grey) {
    st.Drawing.Faces = FaceTint::Grey;
  }
  if (c.WhiteEdges) canvas.SetPenColour(MakeRgb(255, 255, 255));
  const View presets[3] = {{-19, 42}, {-20, -113}, {-35, 55}};
  for (const View& v : {presets[c.N - 3], View{63, -151}}) {
    SCOPED_TRACE(testing::Message() << "csv " << v.Csv << ", csh " << v.Csh);
    Turn(v);
    const Pictures quick = Draw(false);
    const Pictures plain = Draw(true);
    EXPECT_EQ(PixelsUnlike(quick.Normal, plain.Normal), 0) << "step 6";
    EXPECT_EQ(PixelsUnlike(quick.Dual, plain.Dual), 0) << "step 7";
    EXPECT_EQ(EntriesUnlike(quick.Hexagons, plain.Hexagons), 0);
    EXPECT_EQ(EntriesUnlike(quick.Ngons, plain.Ngons), 0);
    // Shaded pictures, not blank ones: white, the edges and at least one shade.
    EXPECT_GE(ColoursIn(quick.Normal), 3);
    EXPECT_GE(ColoursIn(quick.Dual), 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Domes, QuickPass,
                         ::testing::Values(QuickCase{"tetra_1_0", 3, 1, 0, false, false},
                                           QuickCase{"octa_5_5_grey", 4, 5, 5, true, false},
                                           QuickCase{"icosa_33_0", 5, 33, 0, false, false},
                                           QuickCase{"tetra_9_4_white_edges", 3, 9, 4, false, true},
                                           QuickCase{"icosa_20_13_grey", 5, 20, 13, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The tables kept between redraws follow a new lattice: (7, 4) and then (4, 7), of the
// same density and the same number of lattice points, in one record.
TEST_F(DomePixels, QuickPassFollowsANewLattice) {
  for (const auto& [a, b] : {std::pair{7, 4}, std::pair{4, 7}, std::pair{7, 4}}) {
    SCOPED_TRACE(testing::Message() << "a " << a << ", b " << b);
    Build(5, a, b, true);
    SelectStep(st, 6);
    DrawDome(st, canvas, win, files, PassKind::Shaded);
    const QImage quick = canvas.Image().copy();
    DomeDrawOptions plain;
    plain.FillEveryOccurrence = true;
    DrawDome(st, canvas, win, files, PassKind::Shaded, plain);
    EXPECT_EQ(PixelsUnlike(quick, canvas.Image()), 0);
  }
}

// The cube of a = 1, b = 0 on the octahedron: the square about (0, R, 0) faces the
// viewer square-on and carries the shade of its mean point's direction (0, 1, 0): red 174,
// green 163, blue 155.
TEST_F(DomePixels, DualSquareInItsShade) {
  Build(4, 1, 0, false);
  SelectStep(st, 7);
  DrawDome(st, canvas, win, files, PassKind::WireFrame);
  DrawDualDome(st, canvas, win, files);
  const double third = st.Circumradius / std::sqrt(3.0);
  EXPECT_EQ(At(WorldToPixel(st, 0, 0)), MakeRgb(174, 163, 155));
  EXPECT_EQ(At(WorldToPixel(st, third, third)), MakeRgb(0, 0, 0));  // a corner
  EXPECT_EQ(At(WorldToPixel(st, 0, 1.05 * st.Circumradius)), MakeRgb(255, 255, 255));  // outside
}

}  // namespace
