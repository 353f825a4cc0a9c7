#pragma once
// The thumbnail source that decodes each entry in the calling process when
// it is taken. Used when no helper process can be started.

#include "album/ThumbnailMaker.h"
#include "album/ThumbnailSource.h"

namespace gw {

class InProcessThumbnails : public ThumbnailSource {
 public:
  void begin(std::vector<ThumbnailJob> jobs) override;
  ThumbnailResult take(int index) override;
  void cancel() override;

 private:
  std::vector<ThumbnailJob> jobs_;
  ThumbnailMaker maker_;
};

}  // namespace gw
