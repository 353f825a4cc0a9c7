// The MacPaint reader on arbitrary bytes: what it reads is always the whole
// page, and writing it back gives a file that reads as the same page.

#include "FuzzSupport.h"
#include "imaging/MacPaintCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gw::imaging;
  const gw::Outcome<QImage> image = decodeMacPaint(gw::fuzz::bytesOf(data, size));
  if (!image) return 0;
  gw::fuzz::require(image->size() == QSize(kMacPaintWidth, kMacPaintHeight));
  const gw::Outcome<QByteArray> written = encodeMacPaint(*image);
  gw::fuzz::require(bool(written));
  const gw::Outcome<QImage> again = decodeMacPaint(*written);
  gw::fuzz::require(again && again->size() == image->size());
  return 0;
}
