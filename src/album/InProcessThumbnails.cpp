/*
 * Makes each thumbnail only when take asks for it, from the jobs begin stored; after cancel, every
 * index gives the Cancelled failure.
 */
#include "album/InProcessThumbnails.h"

namespace gw {

void InProcessThumbnails::begin(std::vector<ThumbnailJob> jobs) { jobs_ = std::move(jobs); }

ThumbnailResult InProcessThumbnails::take(int index) {
  if (index < 0 || size_t(index) >= jobs_.size()) {
    ThumbnailResult cancelled;
    cancelled.failure = Failure::of(err::Cancelled);
    return cancelled;
  }
  return maker_.make(jobs_[size_t(index)]);
}

void InProcessThumbnails::cancel() { jobs_.clear(); }

}  // namespace gw
