/*
 * Sends AVIF to the libavif functions and every other kind to the libheif ones.
 */
#include "imaging/heif/HeifFamilyLibraryBackend.h"

#include "imaging/heif/AvifDecoder.h"
#include "imaging/heif/HeifDecoder.h"

namespace gw::imaging {

Outcome<HeaderFacts> HeifFamilyLibraryBackend::header(const QByteArray& data, ImageKind kind) {
  return kind == ImageKind::Avif ? avifHeader(data) : heifHeader(data);
}

Outcome<QImage> HeifFamilyLibraryBackend::decode(const QByteArray& data, ImageKind kind) {
  return kind == ImageKind::Avif ? decodeAvif(data) : decodeHeif(data);
}

void useLinkedHeifFamilyBackend() {
  // Static, so that the address handed over stays valid after this function returns.
  static HeifFamilyLibraryBackend backend;
  setHeifFamilyBackend(&backend);
}

}  // namespace gw::imaging
