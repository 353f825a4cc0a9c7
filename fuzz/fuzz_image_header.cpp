// Recognising an image file and reading its stored header on arbitrary
// bytes: the signature checks (the HEIF and AVIF brand scan among them)
// and the header readers, the Apple icon's entry walk included.

#include <QBuffer>

#include "FuzzSupport.h"
#include "imaging/FormatDetector.h"
#include "imaging/HeaderReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes = gw::fuzz::bytesOf(data, size);
  for (const char* extension : {"tga", "icns", "heic"}) {
    const gw::imaging::ImageKind kind =
        gw::imaging::detectKind(bytes.left(gw::imaging::kDetectionBytes), QString::fromLatin1(extension));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    // Crashes and undefined behaviour are the findings: the facts may be
    // anything the header claims, and the limits check them afterwards.
    (void)gw::imaging::readStoredHeader(kind, device);
  }
  return 0;
}
