// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shades of the fills of one picture, worked out ahead by the helper threads while the
// caller fills the canvas in drawing order. A shade not ready when its fill comes, or
// wanted in another tint, is worked out by the caller.

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/canvas.h"
#include "render/dome_tables.h"
#include "render/shading.h"
#include "render/task_team.h"

struct ShadeJobs {
  static constexpr std::size_t kPiece = 256;
  FaceShading Shading;
  std::vector<std::array<double, 3>> Centre;
  std::vector<Rgb> Colour;
};

class ShadesAhead {
 public:
  // centre(k) for k = 0 .. count − 1 gives the shade direction of the k-th fill; it is asked
  // for k = 0, 1, 2, … in turn.
  template <class CentreOf>
  ShadesAhead(DomeTables& tab, TaskTeam& team, const FaceShading& shading, std::size_t count, CentreOf centre)
      : team_(team) {
    if (Free(tab.LastShades)) tab.LastShades->Shading = shading;
    else tab.LastShades = std::make_shared<ShadeJobs>(ShadeJobs{shading, {}, {}});
    jobs_ = tab.LastShades;
    jobs_->Centre.resize(count);
    for (std::size_t k = 0; k < count; ++k) jobs_->Centre[k] = centre(k);
    jobs_->Colour.resize(count);
    Start();
  }
  ~ShadesAhead() { team_.Withdraw(offer_); }
  ShadesAhead(const ShadesAhead&) = delete;
  ShadesAhead& operator=(const ShadesAhead&) = delete;

  // The shade of fill k in the tint of now; k in increasing order.
  Rgb Colour(std::size_t k, const FaceShading& now);

  // The jobs of an earlier picture may be taken again when no helper holds them.
  template <class Jobs>
  static bool Free(const std::shared_ptr<Jobs>& last) {
    if (!last || last.use_count() != 1) return false;
    std::atomic_thread_fence(std::memory_order_acquire);  // after the helpers' last writes
    return true;
  }

 private:
  void Start();
  TaskTeam& team_;
  std::shared_ptr<ShadeJobs> jobs_;
  std::shared_ptr<TaskTeam::Offer> offer_;
  int piece_ = -1;
  bool ready_ = false;
};
