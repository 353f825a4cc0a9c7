// The metafile reader on arbitrary bytes: the search for a bitmap record and
// the bitmap file built around it. Metafiles without one go to Magick++'s
// coder, which is not ours to fuzz, so they are left there.

#include "FuzzSupport.h"
#include "imaging/ImagingLimits.h"
#include "imaging/WmfBitmapReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gw::imaging;
  const QByteArray bytes = gw::fuzz::bytesOf(data, size);
  const std::optional<QByteArray> bitmap = bitmapOfMetafile(bytes);
  if (!bitmap) return 0;
  gw::fuzz::require(bitmap->size() >= 40 && bitmap->size() <= bytes.size());
  const gw::Outcome<QImage> image = decodeMetafile(bytes);
  if (image) gw::fuzz::require(withinPixelLimit(image->width(), image->height()));
  return 0;
}
