#pragma once
// The HEIF family's decoders over libheif and libavif, in the module
// glyphwork-heif.so (or linked into a test or benchmark program, which then
// calls useLinkedHeifFamilyBackend).

#include "imaging/HeifFamilyBackend.h"

namespace gw::imaging {

class HeifFamilyLibraryBackend : public HeifFamilyBackend {
 public:
  Outcome<HeaderFacts> header(const QByteArray& data, ImageKind kind) override;
  Outcome<QImage> decode(const QByteArray& data, ImageKind kind) override;
};

// Makes this program's own backend the one heifFamilyBackend() gives.
void useLinkedHeifFamilyBackend();

}  // namespace gw::imaging
