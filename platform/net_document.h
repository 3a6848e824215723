// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The paper model of a dome drawn into files: the pages of a net laid out by the core,
// painted with QPainter into one PDF file or one SVG file per page, and the command
// «Orbelo --net», which needs no display.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "construction/net.h"
#include "construction/net_command.h"
#include "core/command_args.h"

// The program's face colours (the picture's lights on the standing dome), or grey when
// colour is false.
std::function<Rgb(double, double, double)> NetFaceColours(bool colour);

// Writes the layout at path as PDF, or as SVG pages path-1.svg, path-2.svg …; each file
// through a temporary name. Nothing when done, otherwise the French message. written
// receives the paths written.
std::optional<std::string> WriteNetDocument(const NetLayout& layout, const std::string& path, NetFileKind kind,
                                            const std::string& title, std::vector<std::string>* written = nullptr);

int RunNetCommand(const CommandArgs& args, std::ostream& out, std::ostream& err);
