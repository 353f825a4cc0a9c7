// The SGI reader on arbitrary bytes: a picture it returns has the size its
// header gives and at most the pixels the limits allow.

#include "FuzzSupport.h"
#include "imaging/ImagingLimits.h"
#include "imaging/SgiDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = gw::fuzz::bytesOf(data, size);
  // Pictures up to the memory budget are the decoder's to refuse or make;
  // the fuzzer's own memory limit is smaller.
  const gw::Outcome<gw::imaging::HeaderFacts> claimed = gw::imaging::sgiHeader(bytes);
  if (claimed && claimed->width * claimed->height > (1 << 24)) return 0;
  const gw::Outcome<QImage> image = gw::imaging::decodeSgi(bytes);
  if (!image) return 0;
  gw::fuzz::require(gw::imaging::withinPixelLimit(image->width(), image->height()));
  gw::fuzz::require(claimed && claimed->width == image->width() && claimed->height == image->height());
  return 0;
}
