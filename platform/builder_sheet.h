// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The builder's sheet on paper: the picture, the naming and size, every table, the
// cutting plan and the parts list, page after page with their numbers; and the strut
// picture alone as an SVG drawing.

#include <QPageSize>
#include <string>

#include "construction/builder_dome.h"
#include "platform/strut_drawing.h"

class QPagedPaintDevice;

// The title of the sheet and of its files: «Dôme 5-2-0», «Dôme 5-2-0 (dual)».
std::string SheetTitle(const DomeRequest& request);

// Lays the sheet out on the device's pages (a printer or a PDF writer, already sized);
// returns the number of pages.
int PaintBuilderSheet(QPagedPaintDevice& device, const DomeRequest& request, const BuilderDome& dome,
                      const ConstructionSheet& sheet, const PictureView& view);

// A4, or Letter where the system measures in inches (the United States).
QPageSize DefaultPaper();

// The sheet as the bytes of a PDF file on A4 or Letter.
std::string BuilderSheetPdf(const DomeRequest& request, const BuilderDome& dome, const ConstructionSheet& sheet,
                            const PictureView& view, const QPageSize& paper);

// The strut picture as the bytes of an SVG drawing, 800 by 800.
std::string StrutPictureSvg(const DomeRequest& request, const BuilderDome& dome, const PictureView& view);
