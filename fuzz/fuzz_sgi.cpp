// The SGI reader on arbitrary bytes: a picture it returns has the size its
// header gives and at most the pixels the limits allow.

#include "FuzzSupport.h"
#include "imaging/ImagingLimits.h"
#include "imaging/SgiDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = gw::fuzz::bytesOf(data, size);
  const gw::Outcome<QImage> image = gw::imaging::decodeSgi(bytes);
  if (!image) return 0;
  gw::fuzz::require(gw::imaging::withinPixelLimit(image->width(), image->height()));
  const gw::Outcome<gw::imaging::HeaderFacts> header = gw::imaging::sgiHeader(bytes);
  gw::fuzz::require(header && header->width == image->width() && header->height == image->height());
  return 0;
}
