// The Microsoft Paint reader on arbitrary bytes: a picture it returns has the
// size its header gives, and writing it back reads as the same size.

#include "FuzzSupport.h"
#include "imaging/MsPaintCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gw::imaging;
  const QByteArray bytes = gw::fuzz::bytesOf(data, size);
  const std::optional<HeaderFacts> header = msPaintHeader(bytes.left(32));
  const gw::Outcome<QImage> image = decodeMsPaint(bytes);
  if (!image) return 0;
  gw::fuzz::require(header && header->width == image->width() && header->height == image->height());
  const gw::Outcome<QByteArray> written = encodeMsPaint(*image);
  gw::fuzz::require(bool(written));
  const gw::Outcome<QImage> again = decodeMsPaint(*written);
  gw::fuzz::require(again && again->size() == image->size());
  return 0;
}
