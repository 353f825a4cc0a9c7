// The EXIF orientation reader on arbitrary bytes: the JPEG segment walk,
// the PNG and WebP chunk walks and the TIFF directory of each, whole and
// through a source that gives fewer bytes than asked.

#include "FuzzSupport.h"
#include "imaging/headers/ExifOrientation.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto whole = std::uint8_t(gw::imaging::exifOrientationOf(data, size));
  gw::fuzz::require(whole >= 1 && whole <= 8);
  // A source that gives at most 3 bytes a read, as a slow device may.
  const gw::imaging::ByteSource trickle = [data, size](std::uint64_t offset, std::uint8_t* into,
                                                       std::size_t length) -> std::size_t {
    if (offset >= size) return 0;
    const std::size_t count = std::min<std::uint64_t>({length, size - offset, 3});
    std::memcpy(into, data + offset, count);
    return count;
  };
  const auto trickled = std::uint8_t(gw::imaging::exifOrientationOf(trickle));
  gw::fuzz::require(trickled >= 1 && trickled <= 8);
  return 0;
}
