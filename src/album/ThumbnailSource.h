#pragma once
// Where the album gets its thumbnails: a batch of jobs (one page pair, in
// slot order) is handed over at once so that the source may work ahead;
// results are taken back one by one in slot order.

#include <vector>

#include "album/ThumbnailJob.h"

namespace gw {

class ThumbnailSource {
 public:
  virtual ~ThumbnailSource() = default;
  // Starts a batch; work still pending from an earlier batch is dropped.
  virtual void begin(std::vector<ThumbnailJob> jobs) = 0;
  // The result of job index of the current batch, waiting for it (window
  // events keep running) when it is not made yet. For a batch that was
  // replaced or cancelled meanwhile, a result failing with err::Cancelled.
  virtual ThumbnailResult take(int index) = 0;
  // Drops what is left of the batch.
  virtual void cancel() = 0;
};

}  // namespace gw
