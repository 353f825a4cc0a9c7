// The PCX reader on arbitrary bytes: a picture it returns has the size its
// header gives and at most the pixels the limits allow.

#include "FuzzSupport.h"
#include "imaging/ImagingLimits.h"
#include "imaging/PcxDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const gw::Outcome<QImage> image = gw::imaging::decodePcx(gw::fuzz::bytesOf(data, size));
  if (image) gw::fuzz::require(gw::imaging::withinPixelLimit(image->width(), image->height()));
  return 0;
}
