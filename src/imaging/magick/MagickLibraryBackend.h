#pragma once
// The Magick++ backend: decoding, encoding, resource limits and the coder
// policy, in the module glyphwork-magick.so (or linked into a test or
// benchmark program, which then calls useLinkedMagickBackend).

#include "imaging/MagickBackend.h"

namespace gw::imaging {

class MagickLibraryBackend : public MagickBackend {
 public:
  Status initialise(const MagickLimits& limits) override;
  bool coderDenied(const QString& coder) override;
  Outcome<HeaderFacts> ping(const QByteArray& data, const char* coder) override;
  Outcome<QImage> decode(const QByteArray& data, const char* coder) override;
  Outcome<QByteArray> encode(const QImage& image, const char* coder, const MagickEncoding& how) override;
};

// Makes this program's own backend the one magickBackend() gives.
void useLinkedMagickBackend();

}  // namespace gw::imaging
