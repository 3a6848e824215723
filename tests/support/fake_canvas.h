// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A canvas for logic tests: it records every operation in order, in the units it was
// given, and keeps the pen, fill colour and world window.

#include <string>
#include <vector>

#include "core/canvas.h"

struct CanvasOp {
  enum Kind { World, Clear, Line, Circle, Point, Label, Pen, Fill, Style, Polygon, Refresh, Save } What;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // line ends, circle centre and radius in X2, point
  Rgb Colour = 0;                        // explicit colour, or fill colour for a polygon
  Rgb PenAtTime = 0;                    // pen colour at the time
  std::string Text{};                    // label text or saved path
  std::vector<PixelPoint> Points{};      // polygon corners
};

class FakeCanvas : public Canvas {
 public:
  std::vector<CanvasOp> Ops;
  int Width = 633, Height = 481;  // 9492 × 7212 twips at 15 twips a pixel
  double Aspect = 9492.0 / 7212.0;
  Rgb Pen = 0, FillColour = 0;
  FillStyle Style = FillStyle::Transparent;
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool SaveSucceeds = true;

  int Count(CanvasOp::Kind kind) const {
    int n = 0;
    for (const auto& op : Ops) n += op.What == kind;
    return n;
  }
  void Reset() { Ops.clear(); }

  void SetWorldWindow(float left, float top, float right, float bottom) override {
    Left = left; Top = top; Right = right; Bottom = bottom;
    Ops.push_back({CanvasOp::World, left, top, right, bottom});
  }
  void ClearCanvas() override { Ops.push_back({CanvasOp::Clear}); }
  void DrawLine(double x1, double y1, double x2, double y2, Rgb colour) override {
    Ops.push_back({CanvasOp::Line, x1, y1, x2, y2, colour, Pen});
  }
  void DrawCircle(double x, double y, double radius, Rgb colour) override {
    Ops.push_back({CanvasOp::Circle, x, y, radius, 0, colour, Pen});
  }
  void PlotPoint(double x, double y, Rgb colour) override {
    Ops.push_back({CanvasOp::Point, x, y, 0, 0, colour, Pen});
  }
  void PrintLabel(double x, double y, const std::string& text) override {
    Ops.push_back({CanvasOp::Label, x, y, 0, 0, Pen, Pen, text});
  }
  void SetPenColour(Rgb colour) override { Pen = colour; Ops.push_back({CanvasOp::Pen, 0, 0, 0, 0, colour, colour}); }
  Rgb PenColour() const override { return Pen; }
  void SetFillColour(Rgb colour) override { FillColour = colour; Ops.push_back({CanvasOp::Fill, 0, 0, 0, 0, colour, Pen}); }
  void SetFillStyle(FillStyle style) override { Style = style; Ops.push_back({CanvasOp::Style}); }
  void FillPolygonPx(const PixelPoint* points, int count) override {
    CanvasOp op{CanvasOp::Polygon, 0, 0, 0, 0, FillColour, Pen};
    op.Points.assign(points, points + count);
    Ops.push_back(std::move(op));
  }
  void RefreshCanvas() override { Ops.push_back({CanvasOp::Refresh}); }
  bool SaveCanvasBmp(const std::string& path) override {
    Ops.push_back({CanvasOp::Save, 0, 0, 0, 0, 0, Pen, path});
    return SaveSucceeds;
  }
  int PixelWidth() const override { return Width; }
  int PixelHeight() const override { return Height; }
  double OuterAspect() const override { return Aspect; }
};
