// The GEM bit image reader on arbitrary bytes: a picture it returns has the
// size its header gives, and writing it back (where the writer takes the
// size) reads as the same size.

#include "FuzzSupport.h"
#include "imaging/GemImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gw::imaging;
  const QByteArray bytes = gw::fuzz::bytesOf(data, size);
  const std::optional<HeaderFacts> header = gemImageHeader(bytes.left(16));
  const gw::Outcome<QImage> image = decodeGemImage(bytes);
  if (!image) return 0;
  gw::fuzz::require(header && header->width == image->width() && header->height == image->height());
  // The writer keeps to signed 16-bit sizes, which the reader goes beyond.
  const gw::Outcome<QByteArray> written = encodeGemImage(*image);
  if (!written) {
    gw::fuzz::require(written.errorNumber() == gw::err::InvalidPropertyValue && image->width() > 0x7FFF);
    return 0;
  }
  const gw::Outcome<QImage> again = decodeGemImage(*written);
  gw::fuzz::require(again && again->size() == image->size());
  return 0;
}
