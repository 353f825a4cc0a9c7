// The readers of the BMP and Targa variants written here on arbitrary
// bytes, reached the way the file reader reaches them: only when the header
// names a variant they read.

#include "FuzzSupport.h"
#include "imaging/BmpVariantReader.h"
#include "imaging/ImagingLimits.h"
#include "imaging/TgaGreyAlphaReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = gw::fuzz::bytesOf(data, size);
  gw::Outcome<QImage> image = gw::Failure::of(gw::err::NotAnImage);
  if (gw::imaging::isBmpVariantReadHere(bytes.left(70))) image = gw::imaging::decodeBmpVariant(bytes);
  if (image) gw::fuzz::require(gw::imaging::withinPixelLimit(image->width(), image->height()));
  QByteArray targa = bytes;
  if (targa.size() > 16) {
    targa[2] = char((uint8_t(targa[2]) & 8) | 3);  // grey, raw or run-length
    targa[16] = 16;
  }
  image = gw::imaging::decodeGreyAlphaTga(targa);
  if (image) gw::fuzz::require(gw::imaging::withinPixelLimit(image->width(), image->height()));
  return 0;
}
