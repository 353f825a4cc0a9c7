/*
 * Puts the limits on decoding in force and hands out the Magick++ backend once it has accepted its
 * own. Both steps run once per process and keep their result, good or bad. Qt's limit is set on
 * the way to the backend too, so either entry point may be called first.
 */
#include "imaging/ImagingLimits.h"

#include <QImageReader>
#include <atomic>
#include <mutex>

#include "imaging/MagickBackend.h"
#include "imaging/TiffMessages.h"
#include "platform/ProgramModule.h"

namespace gw::imaging {

namespace {

Status qtLimit() {
  // The initialiser of a local static runs once even with several threads calling, and a failure
  // is kept and returned to later callers.
  static const Status status = [] {
    ownTiffMessages();
    QImageReader::setAllocationLimit(kQtAllocationLimitMB);
    if (QImageReader::allocationLimit() != kQtAllocationLimitMB)
      return Status(Failure::of(err::ImagingFirst, QStringLiteral("The image allocation limit is not in force.")));
    return success();
  }();
  return status;
}

std::atomic<MagickBackend*> givenBackend{nullptr};

MagickBackend* loadedBackend() {
  static ProgramModule module("glyphwork-magick.so");
  const auto entry = reinterpret_cast<MagickBackendEntry>(module.entryPoint(kMagickBackendSymbol, "Magick++ codecs"));
  return entry ? entry() : nullptr;
}

}  // namespace

Status initialiseLimits() { return qtLimit(); }

void setMagickBackend(MagickBackend* backend) { givenBackend = backend; }

MagickBackend* magickBackend() {
  static MagickBackend* usable = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    (void)qtLimit();
    // A backend handed over after this has run is ignored, since call_once does not come here
    // again.
    MagickBackend* backend = givenBackend ? givenBackend.load() : loadedBackend();
    if (!backend) return;
    // Without its limits and policy in force Magick++ is left unused; Qt
    // image I/O still reads the common formats.
    if (const Status status = backend->initialise(kMagickLimits); !status) {
      qWarning("Glyphwork 95: %s", qPrintable(status.failure().text));
      return;
    }
    // Set last, so after a failed load or initialise usable stays null and later calls return null
    // without another try.
    usable = backend;
  });
  return usable;
}

bool magickUsable() { return magickBackend() != nullptr; }

}  // namespace gw::imaging
