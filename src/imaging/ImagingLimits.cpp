#include "imaging/ImagingLimits.h"

#include <Magick++.h>

#include <QImageReader>
#include <mutex>

#include "imaging/MagickPolicy.h"
#include "imaging/TiffMessages.h"

namespace gw::imaging {

namespace {

struct LimitState {
  Status status = success();
  bool magickUsable = false;
};

Status setMagickLimits() {
  using MagickCore::ResourceType;
  struct Wanted {
    ResourceType type;
    quint64 value;
    const char* name;
  };
  const Wanted wanted[] = {
      {MagickCore::MemoryResource, kMagickLimits.memoryBytes, "memory"},
      {MagickCore::MapResource, kMagickLimits.mapBytes, "map"},
      {MagickCore::DiskResource, kMagickLimits.diskBytes, "disk"},
      {MagickCore::AreaResource, kMagickLimits.areaPixels, "area"},
      {MagickCore::WidthResource, kMagickLimits.width, "width"},
      {MagickCore::HeightResource, kMagickLimits.height, "height"},
      {MagickCore::ListLengthResource, kMagickLimits.listLength, "list length"},
      {MagickCore::TimeResource, kMagickLimits.timeSeconds, "time"},
  };
  QStringList wrong;
  for (const Wanted& limit : wanted) {
    MagickCore::SetMagickResourceLimit(limit.type, limit.value);
    // A policy file may have lowered a limit; it must never be above ours.
    const quint64 inForce = MagickCore::GetMagickResourceLimit(limit.type);
    if (inForce == 0 || inForce > limit.value) wrong << QString::fromLatin1(limit.name);
  }
  if (!wrong.isEmpty())
    return Failure::of(err::ImagingFirst,
                       QStringLiteral("The image library's limits are not in force: %1.").arg(wrong.join(", ")));
  return success();
}

const LimitState& state() {
  static LimitState limits;
  static std::once_flag once;
  std::call_once(once, [] {
    QImageReader::setAllocationLimit(kQtAllocationLimitMB);
    if (QImageReader::allocationLimit() != kQtAllocationLimitMB) {
      limits.status = Failure::of(err::ImagingFirst, QStringLiteral("The image allocation limit is not in force."));
    }
    Magick::InitializeMagick(nullptr);
    ownTiffMessages();
    Status magick = applyMagickPolicy();
    if (magick) magick = setMagickLimits();
    limits.magickUsable = magick.ok();
    if (limits.status && !magick) limits.status = magick;
  });
  return limits;
}

}  // namespace

Status initialiseLimits() { return state().status; }

bool magickUsable() { return state().magickUsable; }

}  // namespace gw::imaging
