// SPDX-License-Identifier: GPL-3.0-or-later
// The face shades against a plain reckoning of the shading rule written here, straight
// from the rule with the library's arccosine and powers: the same colour for every
// direction, among millions, and above all where a rounding or a choice is about to change
// (cosines near ±1, a light's opposite, two channels almost equal, a hue, a saturation or
// a channel half-way between two whole numbers).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "render/shading.h"

namespace {

// The rule, plainly: each step once, in the order the rule gives it.
struct PlainShade {
  double Light[4][3];
  double Pi;

  explicit PlainShade(const DomeState& st) : Pi(st.PiValue) {
    const FixedTable<float, 3>* lights[4] = {&st.Light1, &st.Light2, &st.Light3, &st.Light4};
    for (int k = 0; k < 4; ++k)
      for (int r = 0; r < 3; ++r) Light[k][r] = (*lights[k])(r + 1);
  }

  // What the rounded results are made from, for finding where they change.
  struct Steps {
    bool Direction = false;
    double Red = 0, Green = 0, Blue = 0;
    int Largest = 0;  // 0 red, 1 green, 2 blue, the first of equals
    double LumValue = 0, SatValue = 0, HueValue = 0;
    int Hue = 0, Sat = 0;
    double Out[3] = {0, 0, 0};  // before rounding: colour channels, or the grey three times
  };

  static double Curve(double d) {
    const double sign = d > 0 ? 1.0 : (d < 0 ? -1.0 : 0.0);
    return sign * (1.0 - std::pow(std::fabs(d) - 1.0, 4));
  }

  Steps Work(double x, double y, double z, bool colour) const {
    Steps s;
    const double n = std::sqrt(x * x + y * y + z * z);
    if (!(n > 0)) return s;
    s.Direction = true;
    double c[4];
    for (int k = 0; k < 4; ++k) c[k] = (Light[k][0] * x + Light[k][1] * y + Light[k][2] * z) / n;
    if (!colour) {
      s.Out[0] = s.Out[1] = s.Out[2] = 155.0 + 84.0 * Curve(c[3]);
      return s;
    }
    double q[3];
    for (int k = 0; k < 3; ++k) q[k] = (Pi - std::acos(std::clamp(c[k], -1.0, 1.0))) / Pi;
    s.Green = 6.0 + 249.0 * std::pow(q[0], 0.8);
    s.Blue = 180.0 + 75.0 * q[1] * q[1];
    s.Red = 6.0 + 249.0 * std::pow(q[2], 0.6);
    // Hue, luminance and saturation on the 0..240 scales.
    const double mx = std::max({s.Red, s.Green, s.Blue}), mn = std::min({s.Red, s.Green, s.Blue});
    s.Largest = mx == s.Red ? 0 : (mx == s.Green ? 1 : 2);
    s.LumValue = (mx + mn) / 2.0 * 16.0 / 17.0 + 0.5;
    const int lum = static_cast<int>(std::floor(s.LumValue));
    if (mx == 0) s.SatValue = 0;
    else if (lum < 120) s.SatValue = 240.0 * (mx - mn) / (mx + mn) + 0.5;
    else if (mn == 255) s.SatValue = 0;
    else s.SatValue = 240.0 * (mx - mn) / (510.0 - mx - mn) + 0.5;
    s.Sat = static_cast<int>(std::floor(s.SatValue));
    const double d = mx - mn;
    s.Hue = 239;
    if (d != 0) {
      double h;
      if (s.Largest == 0) h = (s.Green - s.Blue) / d;
      else if (s.Largest == 1) h = 2.0 + (s.Blue - s.Red) / d;
      else h = 4.0 + (s.Red - s.Green) / d;
      s.HueValue = 240.0 * (h + 6.0) / 6.0 + 0.5;
      s.Hue = static_cast<int>(std::floor(s.HueValue)) % 240;
    }
    // Back to red, green and blue at the fourth light's luminance.
    const double l = 155.0 + 45.0 * Curve(c[3]);
    double big, small;
    if (l <= 120) {
      big = (1.0 + s.Sat / 240.0) * (l * 1.0625);
      small = (1.0 - s.Sat / 240.0) * (l * 1.0625);
    } else {
      big = (s.Sat + (1.0 - s.Sat / 240.0) * l) * 1.0625;
      small = ((1.0 + s.Sat / 240.0) * l - s.Sat) * 1.0625;
    }
    const double t = s.Hue / 40.0, span = big - small;
    const double rgb[6][3] = {{big, small + span * t, small},         {small + span * (2.0 - t), big, small},
                              {small, big, small + span * (t - 2.0)}, {small, small + span * (4.0 - t), big},
                              {small + span * (t - 4.0), small, big}, {big, small, small + span * (6.0 - t)}};
    const int sextant = std::min(static_cast<int>(std::floor(t)), 5);
    for (int i = 0; i < 3; ++i) s.Out[i] = rgb[sextant][i];
    return s;
  }

  static int Round(double v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<int>(std::nearbyint(v));
  }

  Rgb Colour(double x, double y, double z, bool colour) const {
    const Steps s = Work(x, y, z, colour);
    if (!s.Direction) return MakeRgb(155, 155, 155);
    return MakeRgb(Round(s.Out[0]), Round(s.Out[1]), Round(s.Out[2]));
  }

  // Everything a rounding or a choice decides, to see where any of it changes.
  static std::vector<long long> Choices(const Steps& s) {
    return {s.Largest,
            s.Red < s.Green,
            s.Green < s.Blue,
            s.Red < s.Blue,
            s.LumValue < 120,
            s.Hue,
            s.Sat,
            static_cast<long long>(std::floor(s.Out[0] + 0.5)),
            static_cast<long long>(std::floor(s.Out[1] + 0.5)),
            static_cast<long long>(std::floor(s.Out[2] + 0.5))};
  }
};

class ShadingAgainstPlain : public ::testing::Test {
 protected:
  void SetUp() override {
    st.PiValue = static_cast<float>(std::acos(-1.0));
    ComputeLights(st);
    plain = std::make_unique<PlainShade>(st);
    shading.emplace_back(st, false);
    shading.emplace_back(st, true);
  }

  // Compares one direction in both tints, one by one here and by blocks at the end.
  void Check(double x, double y, double z) {
    for (int tint = 0; tint < 2; ++tint) {
      const Rgb got = shading[tint].Colour(x, y, z), want = plain->Colour(x, y, z, tint == 1);
      Compare(got, want, x, y, z, tint == 1);
      if (tint == 1) kept.push_back({{x, y, z}, want});
    }
  }
  void Compare(Rgb got, Rgb want, double x, double y, double z, bool colour) {
    ++compared;
    if (got != want && ++wrong <= 10)
      ADD_FAILURE() << (colour ? "colour" : "grey") << " at (" << x << ", " << y << ", " << z << "): " << std::hex
                    << got << " instead of " << want;
  }
  void TearDown() override {
    // Blocks of every length up to a few hundred, each from another place in the list.
    std::vector<std::array<double, 3>> centres;
    for (const auto& k : kept) centres.push_back(k.first);
    std::vector<Rgb> got(centres.size());
    for (std::size_t at = 0, length = 1; at < centres.size(); at += length, length = length % 300 + 1) {
      const std::size_t n = std::min(length, centres.size() - at);
      shading[1].Colours(centres.data() + at, n, got.data() + at);
    }
    for (std::size_t i = 0; i < centres.size(); ++i)
      Compare(got[i], kept[i].second, centres[i][0], centres[i][1], centres[i][2], true);
  }

  // Along the arc from unit a toward unit b, in steps, and wherever a rounding or a choice
  // changes between two steps, closer and closer to the change, both sides of it.
  void CheckArc(const std::array<double, 3>& a, const std::array<double, 3>& b, int steps, double span) {
    const auto at = [&](double t) {
      return std::array<double, 3>{a[0] + t * b[0], a[1] + t * b[1], a[2] + t * b[2]};
    };
    for (int tint = 0; tint < 2; ++tint) {
      const auto choices = [&](double t) {
        const auto p = at(t);
        return PlainShade::Choices(plain->Work(p[0], p[1], p[2], tint == 1));
      };
      double t0 = -span;
      auto c0 = choices(t0);
      for (int i = 1; i <= steps; ++i) {
        const double t1 = -span + 2 * span * i / steps;
        const auto c1 = choices(t1);
        if (c1 != c0) {
          double lo = t0, hi = t1;
          for (int k = 0; k < 80 && std::nextafter(lo, hi) != hi; ++k) {
            const double mid = lo + (hi - lo) / 2;
            if (choices(mid) == c0) lo = mid;
            else hi = mid;
          }
          ++changes;
          double t = lo;
          for (int k = 0; k < 4; ++k, t = std::nextafter(t, -1e300)) {
          }
          for (int k = 0; k < 9; ++k, t = std::nextafter(t, 1e300)) {
            const auto p = at(t);
            Check(p[0], p[1], p[2]);
          }
        }
        t0 = t1;
        c0 = c1;
      }
    }
  }

  std::array<double, 3> RandomUnit() {
    std::array<double, 3> v;
    double n;
    do {
      for (double& x : v) x = normal(random);
      n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    } while (!(n > 1e-3));
    for (double& x : v) x /= n;
    return v;
  }

  std::array<double, 3> Light(int k) const {
    const FixedTable<float, 3>* lights[4] = {&st.Light1, &st.Light2, &st.Light3, &st.Light4};
    return {(*lights[k])(1), (*lights[k])(2), (*lights[k])(3)};
  }

  DomeState st;
  std::unique_ptr<PlainShade> plain;
  std::vector<FaceShading> shading;  // grey, colour
  std::mt19937_64 random{20261220};
  std::normal_distribution<double> normal;
  long compared = 0, wrong = 0, changes = 0;
  std::vector<std::pair<std::array<double, 3>, Rgb>> kept;  // colour tint
};

TEST_F(ShadingAgainstPlain, EverywhereOnTheSphere) {
  for (int i = 0; i < 1000000; ++i) {
    const auto v = RandomUnit();
    // Lengths other than one too: only the direction should matter, roundings aside.
    const double scale = i % 3 == 0 ? 1.0 : std::ldexp(1.0, static_cast<int>(i % 41) - 20);
    Check(scale * v[0], scale * v[1], scale * v[2]);
  }
  EXPECT_EQ(wrong, 0) << "of " << compared;
}

TEST_F(ShadingAgainstPlain, AlongAndAgainstEachLight) {
  // Cosines of ±1 and within a hair of it; the light's opposite puts q near 0.
  for (int k = 0; k < 4; ++k) {
    const auto l = Light(k);
    for (double sign : {1.0, -1.0}) {
      Check(sign * l[0], sign * l[1], sign * l[2]);
      for (double off : {1e-15, 1e-13, 1e-11, 1e-9, 1e-7, 1e-5, 1e-3, 3e-2, 0.2}) {
        for (int i = 0; i < 400; ++i) {
          const auto v = RandomUnit();
          Check(sign * l[0] + off * v[0], sign * l[1] + off * v[1], sign * l[2] + off * v[2]);
        }
      }
      // Arcs through the light's direction, with every change of rounding along them.
      for (int i = 0; i < 20; ++i) {
        const auto v = RandomUnit();
        CheckArc({sign * l[0], sign * l[1], sign * l[2]}, v, 400, 0.05);
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << compared;
}

TEST_F(ShadingAgainstPlain, WhereARoundingOrAChoiceChanges) {
  // Great circles through random points: hues, saturations, the luminance of 120, equal
  // channels and half-way channels all change somewhere along them.
  for (int i = 0; i < 150; ++i) CheckArc(RandomUnit(), RandomUnit(), 3000, 1.5);
  EXPECT_GT(changes, 10000);  // the arcs did meet the changes
  EXPECT_EQ(wrong, 0) << "of " << compared;
}

TEST_F(ShadingAgainstPlain, NoDirection) {
  const std::array<double, 3> centres[] = {{0, 0, 0}, {std::nan(""), 0, 1}, {1e-300, 0, 0}, {0, -1e-170, 1e-170}, {1e-150, 0, 0}};
  const Rgb grey = MakeRgb(155, 155, 155);
  for (int tint = 0; tint < 2; ++tint) {
    SCOPED_TRACE(tint ? "colour" : "grey");
    // The squares of the smallest are lost: no length, no direction.
    const Rgb want[] = {grey, grey, grey, grey, plain->Colour(1, 0, 0, tint == 1)};
    Rgb together[5];
    shading[tint].Colours(centres, 5, together);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(shading[tint].Colour(centres[i][0], centres[i][1], centres[i][2]), want[i]);
      EXPECT_EQ(together[i], want[i]);
    }
  }
}

}  // namespace
