// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/meshes/hub_files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <memory>
#include <system_error>

#include "core/files.h"
#include "geometry/dome_mesh.h"
#include "output/file_write.h"
#include "output/meshes/stl_file.h"

// The extern declarations in the header give these names external linkage; a const array without
// them would be visible in this file alone.
const char kHubPlateName[] = "moyeux_plateau.stl";
const char kHubListName[] = "moyeux.txt";

namespace {

// The plate's parts lie in rows no wider than a common printer's plate, this far apart.
constexpr double kPlateWidth = 200;
constexpr double kPlateGap = 5;

// A number of millimetres or degrees as a French reader writes it: "6,2", "15".
std::string Decimal(double value, int decimals) {
  // std::to_string writes six decimals, so the zeros are trimmed, then a point left bare: 15 goes
  // from "15.000000" to "15." to "15". With two decimals, -0.001 rounds to a negative zero and
  // ends as "-0", which the last line turns into "0".
  std::string text = std::to_string(std::round(value * std::pow(10, decimals)) / std::pow(10, decimals));
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  std::replace(text.begin(), text.end(), '.', ',');
  return text == "-0" ? "0" : text;
}

std::string DomeName(const DomeRequest& dome) {
  return std::string(dome.dual ? "dôme dual " : "dôme ") + std::to_string(dome.facesPerVertex) + "-" +
         std::to_string(dome.a) + "-" + std::to_string(dome.b);
}

// The cut's own text wins over the number when there is one; otherwise the fraction is rounded to
// four decimals.
std::string CutName(const DomeRequest& dome) {
  if (dome.cutFraction >= 1) return "sphère entière";
  return "coupé à " + (dome.cutText.empty() ? Decimal(dome.cutFraction, 4) : dome.cutText) + " de la hauteur";
}

}  // namespace

// Runs in stages, each needing the one before: settings checked, dome built and cut, table, plan,
// then one solid per part. The first problem met is returned instead of the hubs, and the last
// member of the result tells whether it lies in the request.
PrintableHubsBuilding BuildPrintableHubs(const HubsRequest& request, const HubProgress& progress) {
  if (auto problem = HubSettingsProblem(request.settings)) return {std::nullopt, *problem, true};
  const DomeRequest& dome = request.dome;
  DomeMesh piece = BuildDomeMesh(dome.facesPerVertex, dome.a, dome.b, dome.dual ? DomeShape::Dual : DomeShape::Normal);
  if (dome.cutFraction < 1) piece = CutDome(piece, dome.cutFraction);
  if (piece.faces.empty())
    return {std::nullopt, "La coupe ne garde aucune face de ce dôme : il n'a pas de moyeux. Choisissez une fraction plus grande.",
            false};

  PrintableHubs hubs;
  // The table is made from the cut piece, and the plan from the same piece and table, so hubs
  // above the cut plane are the only ones counted and the types match.
  hubs.table = BuildConstructionTable(piece);
  HubPlanning planning = PlanHubs(piece, hubs.table, request.settings);
  if (!planning.plan) return {std::nullopt, planning.problem, true};
  hubs.plan = std::move(*planning.plan);
  // The parts are built side by side by a few threads, one part at a time each; the
  // progress is told on the caller's thread, part after part in their order.
  const std::size_t total = hubs.plan.parts.size();
  // One slot per part, sized before the threads start so that it never moves under them. An empty
  // slot means the part is not built yet.
  std::vector<std::optional<HubSolidBuilding>> building(total);
  std::mutex lock;
  std::condition_variable done;
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  // hardware_concurrency may return 0 when it cannot tell, hence at least one; there are no more
  // threads than parts.
  const std::size_t threads = std::min<std::size_t>(total, std::max(1u, std::thread::hardware_concurrency()));
  for (std::size_t w = 0; w < threads; ++w)
    workers.emplace_back([&] {
      // The atomic counter gives each index to one thread only; a thread ends when it draws an
      // index past the last part.
      for (std::size_t i = next++; i < total; i = next++) {
        // Built without the lock, or the threads would take turns; only the hand-over into the
        // slot is guarded.
        HubSolidBuilding built = BuildHubSolid(hubs.plan, hubs.plan.parts[i]);
        const std::lock_guard<std::mutex> hold(lock);
        building[i] = std::move(built);
        done.notify_all();
      }
    });
  std::string problem;
  // Waits for part i even when later ones are done, so that solids[i] belongs to parts[i] whatever
  // order the threads finish in. HubFiles relies on that pairing.
  for (std::size_t i = 0; i < total; ++i) {
    std::unique_lock<std::mutex> hold(lock);
    done.wait(hold, [&] { return building[i].has_value(); });
    HubSolidBuilding built = std::move(*building[i]);
    hold.unlock();
    if (!built.solid) {
      // The first problem in the parts' order is kept, so the message does not depend on the
      // threads' timing. The loop goes on through the other parts, but progress is no longer told.
      if (problem.empty()) problem = built.problem;
      continue;
    }
    hubs.solids.push_back(std::move(*built.solid));
    if (progress && problem.empty()) progress(int(hubs.solids.size()), int(total), hubs.plan.parts[i].letter);
  }
  // The threads use this function's locals by reference, so they must have ended before it
  // returns.
  for (std::thread& worker : workers) worker.join();
  if (!problem.empty()) return {std::nullopt, problem, false};
  return {std::move(hubs), "", false};
}

std::string HubListText(const HubsRequest& request, const PrintableHubs& hubs) {
  const HubPrintSettings& s = request.settings;
  const HubPlan& plan = hubs.plan;
  std::string text = "Moyeux à imprimer du " + DomeName(request.dome) + ", " + CutName(request.dome) + "\n";
  text += "Entretoises de " + Decimal(s.strutDiameter, 2) + " mm de diamètre ; alésages de " +
          Decimal(2 * plan.boreRadius, 2) + " mm (jeu de " + Decimal(s.clearance, 2) + " mm), profonds de " +
          Decimal(s.socketDepth, 2) + " mm ; parois de " + Decimal(s.wall, 2) + " mm\n\n";
  int count = 0;
  for (const HubPart& part : plan.parts) {
    const HubType& type = hubs.table.hubs[std::size_t(part.type)];
    count += part.count;
    text += "Moyeu " + part.letter + " : " + std::to_string(part.count) + " à imprimer, " + type.composition + ", " +
            HubFileName(part) + "\n";
    if (part.mirrorOf >= 0) {
      // mirrorOf counts from 0 and is negative for a part that mirrors none; 0 is written as 1
      // after the letter.
      text += "  image en miroir du moyeu " + StrutLetter(part.type) + std::to_string(part.mirrorOf + 1) +
              " (même type, l'autre main)\n";
    } else if (part.form > 0) {
      text += "  une des formes du type " + StrutLetter(part.type) + " (" + type.composition + ")\n";
    }
    if (part.foot) text += "  pied plat sur le plan de coupe (couronne de base)\n";
    if (part.movedOut > 1e-9)
      text += "  alésages reculés jusqu'à " + Decimal(part.movedOut, 2) +
              " mm le long de leur axe, pour que les alésages voisins ne se coupent pas\n";
  }
  // Three different counts: hubs to print with repeats, types in the table, and distinct parts,
  // since a type may need several forms.
  text += "\n" + std::to_string(count) + " moyeux de " + std::to_string(hubs.table.hubs.size()) + " types en " +
          std::to_string(plan.parts.size()) + " pièces ; une de chaque pièce sur " + kHubPlateName + "\n";
  return text;
}

// Needs the pair as BuildPrintableHubs returns it, with a solid for each part. The part's own file
// keeps the solid's coordinates; only the copy on the plate is moved.
std::vector<HubFile> HubFiles(const HubsRequest& request, const PrintableHubs& hubs) {
  std::vector<HubFile> files;
  // The STL header is plain ASCII.
  const DomeRequest& d = request.dome;
  const std::string dome = std::string(d.dual ? "dome dual " : "dome ") + std::to_string(d.facesPerVertex) + "-" +
                           std::to_string(d.a) + "-" + std::to_string(d.b);
  HubSolid plate;
  // x and y are the corner where the next part goes; rowDepth is the deepest part of the current
  // row.
  double x = 0, y = 0, rowDepth = 0;
  for (std::size_t i = 0; i < hubs.plan.parts.size(); ++i) {
    const HubPart& part = hubs.plan.parts[i];
    const HubSolid& solid = hubs.solids[i];
    files.push_back({HubFileName(part), StlTriangleBytes("moyeu " + part.letter + " x" + std::to_string(part.count) + " " + dome,
                                                         solid.points, solid.triangles)});

    // On the plate: the part's lowest point on z = 0, its box beside the one before.
    std::array<double, 3> low = solid.points.front(), high = low;
    for (const auto& p : solid.points)
      for (std::size_t k = 0; k < 3; ++k) low[k] = std::min(low[k], p[k]), high[k] = std::max(high[k], p[k]);
    // Three parts 60 wide start at 0, 65 and 130; a fourth at 195 would end at 255, past 200, so
    // it opens a new row. Testing x > 0 lets a part wider than the plate stand at the start of a
    // row instead of skipping one.
    if (x > 0 && x + high[0] - low[0] > kPlateWidth) x = 0, y += rowDepth + kPlateGap, rowDepth = 0;
    const std::array<double, 3> shift{x - low[0], y - low[1], -low[2]};
    // Taken before the part's points are added: triangles number their corners from 0 within each
    // solid, so after 100 points the triangle 0, 1, 2 becomes 100, 101, 102.
    const int first = int(plate.points.size());
    for (const auto& p : solid.points) plate.points.push_back({p[0] + shift[0], p[1] + shift[1], p[2] + shift[2]});
    for (const auto& t : solid.triangles) plate.triangles.push_back({t[0] + first, t[1] + first, t[2] + first});
    x += high[0] - low[0] + kPlateGap;
    rowDepth = std::max(rowDepth, high[1] - low[1]);
  }
  files.push_back({kHubPlateName, StlTriangleBytes("moyeux " + dome, plate.points, plate.triangles)});
  files.push_back({kHubListName, HubListText(request, hubs)});
  return files;
}

std::optional<std::string> WriteHubFiles(const std::string& folder, const std::vector<HubFile>& files) {
  // The error is not looked at here: a folder that could not be made shows up as the first file's
  // failed write.
  std::error_code error;
  std::filesystem::create_directories(PathOf(folder), error);
  std::vector<std::unique_ptr<ReplacingFile>> pending;
  for (const HubFile& file : files) {
    const std::string path = JoinPath(folder, file.name);
    pending.push_back(std::make_unique<ReplacingFile>(path));
    // A file that fails drops every temporary written so far with it.
    if (!pending.back()->Write(file.bytes)) return ChosenFileNotWrittenMessage(path);
  }
  // Renaming starts only after every write has succeeded, so a disc that fills up is noticed while
  // the previous files are still untouched.
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!pending[i]->Finish()) return ChosenFileNotWrittenMessage(JoinPath(folder, files[i].name));
  return std::nullopt;
}
