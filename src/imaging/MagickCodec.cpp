/*
 * Stands between callers and the Magick++ backend: magickCanUse has to accept the coder before the
 * backend pointer is used, and that same test ensures the pointer is not null.
 */
#include "imaging/MagickCodec.h"

#include "imaging/ImagingLimits.h"
#include "imaging/MagickPolicy.h"

namespace gw::imaging {

bool magickCanUse(const char* coder) {
  // The list is searched before magickUsable, so a coder that is not on it does not cause the
  // module to be loaded.
  return coder != nullptr && allowedMagickCoders().contains(QLatin1String(coder)) && magickUsable();
}

Outcome<HeaderFacts> pingWithMagick(const QByteArray& data, const char* coder) {
  if (!magickCanUse(coder)) return Failure::of(err::NoCodec);
  return magickBackend()->ping(data, coder);
}

Outcome<QImage> decodeWithMagick(const QByteArray& data, const char* coder) {
  // The ping also checks the coder, so decode needs no second test of its own.
  const Outcome<HeaderFacts> header = pingWithMagick(data, coder);
  if (!header) return header.failure();
  if (!withinPixelLimit(header->width, header->height)) return Failure::of(err::NotAnImage);
  return magickBackend()->decode(data, coder);
}

Outcome<QByteArray> encodeWithMagick(const QImage& image, const char* coder, const MagickEncoding& how) {
  if (!magickCanUse(coder)) return Failure::of(err::NoCodec);
  return magickBackend()->encode(image, coder, how);
}

}  // namespace gw::imaging
