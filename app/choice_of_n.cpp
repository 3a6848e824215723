// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/choice_of_n.h"

#include <cmath>
#include <string>

#include "geometry/dome_parameters.h"

namespace {

struct ViewPreset {
  const char* Text;
  int Spin, Tilt;   // csh, csv in degrees
  float X, Y, Z;    // a point of the circumscribed sphere, about 1.902 from the centre
};

// Angles chosen so that each polyhedron is seen at a telling slant.
constexpr ViewPreset kPresets[] = {
    {"3", 42, -19, 0.303f, 1.75f, 0.681f},
    {"4", -113, -20, 0.698f, 1.645f, 0.651f},
    {"5", 55, -35, -0.287f, 1.334f, 1.325f},
};

const ViewPreset* PresetFor(const std::string& text) {
  for (const auto& p : kPresets) {
    if (text == p.Text) return &p;
  }
  return nullptr;
}

}  // namespace

void ReadChoiceOfN(DomeState& st, Window& win) {
  const std::string text = win.Text("txtN");
  if (const ViewPreset* p = PresetFor(text)) {
    st.FacesPerVertex = static_cast<std::int16_t>(std::stoi(p->Text));
    ApplyViewPresets(st, win);
    return;
  }
  win.Tell(FacesPerVertexChoiceRefusal());
  // Setting the text runs this rule again, which brings the presets for 5.
  win.SetText("txtN", "5");
  st.FacesPerVertex = 5;
}

void ApplyViewPresets(DomeState& st, Window& win) {
  st.DomeShown = 0;
  const ViewPreset* p = PresetFor(win.Text("txtN"));
  // Any other text leaves the view and the axis as they are.
  if (!p) return;
  win.SetValue("csh", p->Spin);
  win.SetValue("csv", p->Tilt);
  const double x = p->X, y = p->Y, z = p->Z;
  const double length = std::sqrt(x * x + y * y + z * z);
  st.AxisX = static_cast<float>(x / length);
  st.AxisY = static_cast<float>(y / length);
  st.AxisZ = static_cast<float>(z / length);
  st.FacesPerVertex = static_cast<std::int16_t>(std::stoi(p->Text));
}
