// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// «Orbelo --net FICHIER N a b [--dual] [--cut F] [--diameter MM] [--paper A4|A3|Letter]»:
// what the command asks, read from its words and options. The drawing of the pages into
// a PDF or SVG file is the platform's.

#include <optional>
#include <string>

#include "construction/net.h"
#include "core/command_args.h"

enum class NetFileKind { Pdf, Svg };

// "x.pdf" → Pdf, "x.svg" → Svg (any case), otherwise nothing.
std::optional<NetFileKind> NetFileKindOf(const std::string& path);

// The SVG files of a net, one per page: "patron.svg" gives "patron-1.svg", "patron-2.svg" …
std::string NetSvgPagePath(const std::string& path, int page);

struct NetCommandReading {
  std::optional<NetRequest> request;  // nothing when the line is wrong
  std::string path;
  NetFileKind kind = NetFileKind::Pdf;
  std::string reason;  // the French reason, on one line
};
NetCommandReading ReadNetCommand(const CommandArgs& args);
