// The reader of indexed-colour Photoshop files on arbitrary bytes, reached
// the way the file reader reaches it: only when the header says indexed.

#include "FuzzSupport.h"
#include "imaging/ImagingLimits.h"
#include "imaging/PsdIndexedReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = gw::fuzz::bytesOf(data, size);
  (void)gw::imaging::isIndexedPsd(bytes.left(64));
  const gw::Outcome<QImage> image = gw::imaging::decodeIndexedPsd(bytes);
  if (image) gw::fuzz::require(gw::imaging::withinPixelLimit(image->width(), image->height()));
  return 0;
}
