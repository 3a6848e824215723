// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/shades_ahead.h"

#include <algorithm>

namespace {

// About what the shades of a piece take a helper.
constexpr double kPieceSeconds = 60e-6;

}  // namespace

void ShadesAhead::Start() {
  const int pieces = static_cast<int>((jobs_->Centre.size() + ShadeJobs::kPiece - 1) / ShadeJobs::kPiece);
  offer_ = std::make_shared<TaskTeam::Offer>(pieces, [jobs = jobs_](int i) {
    const std::size_t begin = static_cast<std::size_t>(i) * ShadeJobs::kPiece;
    const std::size_t end = std::min(jobs->Centre.size(), begin + ShadeJobs::kPiece);
    jobs->Shading.Colours(jobs->Centre.data() + begin, end - begin, jobs->Colour.data() + begin);
  });
  team_.Post(offer_);
}

Rgb ShadesAhead::Colour(std::size_t k, const FaceShading& now) {
  const int piece = static_cast<int>(k / ShadeJobs::kPiece);
  if (piece != piece_) {
    piece_ = piece;
    // The pieces no one has taken, up to this one, are done here rather than waited for.
    while (!offer_->Done(piece) && offer_->TakeUpTo(piece)) {
    }
    // A helper at this piece is given the time of a piece to finish it.
    ready_ = offer_->DoneSoon(piece, kPieceSeconds);
  }
  const auto& c = jobs_->Centre[k];
  if (ready_ && now.InColour() == jobs_->Shading.InColour()) return jobs_->Colour[k];
  return now.Colour(c[0], c[1], c[2]);
}
