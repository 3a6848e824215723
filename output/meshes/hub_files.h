// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hubs of a dome to print, as files of one folder: one binary STL per hub type named
// by its letter and how many to print ("moyeu_A_x30.stl"), one STL with a part of every
// type laid out side by side on the plate ("moyeux_plateau.stl"), and the list of them
// ("moyeux.txt"). The same work for the menu and for the command line.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "construction/construction_sheet.h"
#include "construction/hub_solid.h"
#include "construction/printable_hubs.h"

struct HubsRequest {
  DomeRequest dome;  // N, a, b, the shape and the cut (the radius does not matter)
  HubPrintSettings settings;
};

struct PrintableHubs {
  ConstructionTable table;
  HubPlan plan;
  std::vector<HubSolid> solids;  // one per part of the plan
};

struct PrintableHubsBuilding {
  std::optional<PrintableHubs> hubs;
  std::string problem;  // in French
  bool usage = false;   // the problem lies in what was asked (settings, a cut that keeps nothing)
};

// Called after each part is built: how many are done, out of how many, and the letter done.
using HubProgress = std::function<void(int done, int total, const std::string& letter)>;

// Every part of the dome's hubs; N, a, b accepted values and a cut in (0, 1].
PrintableHubsBuilding BuildPrintableHubs(const HubsRequest& request, const HubProgress& progress = {});

struct HubFile {
  std::string name;
  std::string bytes;
};
// The files, in order: the parts, the plate, the list.
std::vector<HubFile> HubFiles(const HubsRequest& request, const PrintableHubs& hubs);

// The list as the text file holds it, UTF-8, a line per part.
std::string HubListText(const HubsRequest& request, const PrintableHubs& hubs);

// Writes the files into folder (made when it is missing): each under a temporary name
// first, then all renamed once every one is whole, so that a failure leaves the folder as
// it was. Nothing when they are in place; otherwise the French message.
std::optional<std::string> WriteHubFiles(const std::string& folder, const std::vector<HubFile>& files);

// The plate's and the list's names.
extern const char kHubPlateName[];
extern const char kHubListName[];
