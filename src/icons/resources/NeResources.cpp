// The icon resources of 16-bit NE files: the resource table is a list of
// types, each with its resources, ending at a type id of 0. Offsets and
// lengths are in units of the table's alignment shift.

#include <algorithm>
#include <utility>

#include "icons/resources/FilePages.h"
#include "icons/resources/ResourceIndex.h"

namespace gw {

namespace {

constexpr std::uint16_t kIntegerId = 0x8000;
constexpr std::uint16_t kIconType = kIntegerId | 3;
constexpr std::uint16_t kGroupIconType = kIntegerId | 14;
constexpr int kTypeInfoBytes = 8;
constexpr int kNameInfoBytes = 12;
constexpr int kLargestShift = 16;

}  // namespace

template <class Reader>
ResourceReading readNeResources(const Reader& file, std::int64_t neOffset) {
  ResourceIndex index;
  index.format = ResourceIndex::Format::NE;
  if (!file.has(neOffset, 0x40)) return ResourceReading::failed("NE header past the end");
  const std::uint16_t tableOffset = file.u16(neOffset + 0x24);
  const std::uint16_t residentNames = file.u16(neOffset + 0x26);
  if (tableOffset == residentNames) return {std::move(index)};  // no resource table: no icons
  const std::int64_t table = neOffset + tableOffset;
  if (!file.has(table, 2)) return ResourceReading::failed("NE resource table past the end");
  const int shift = file.u16(table);
  if (shift > kLargestShift) return ResourceReading::failed("NE resource alignment out of range");

  std::int64_t at = table + 2;
  for (;;) {
    if (!file.has(at, 2)) return ResourceReading::failed("NE resource table without its end");
    const std::uint16_t type = file.u16(at);
    if (type == 0) break;
    if (!file.has(at, kTypeInfoBytes)) return ResourceReading::failed("NE resource table past the end");
    const int count = file.u16(at + 2);
    const std::int64_t names = at + kTypeInfoBytes;
    if (!file.has(names, std::int64_t(count) * kNameInfoBytes))
      return ResourceReading::failed("NE resources past the end");
    for (int i = 0; i < count; ++i) {
      const std::int64_t entry = names + std::int64_t(i) * kNameInfoBytes;
      const std::int64_t offset = std::int64_t(file.u16(entry)) << shift;
      const std::int64_t length = std::int64_t(file.u16(entry + 2)) << shift;
      const std::uint16_t id = file.u16(entry + 6);
      // The last resource of a file may end short of its aligned length.
      const ResourceSpan span = file.has(offset, 1) && length > 0
                                    ? ResourceSpan{offset, std::min(length, file.size() - offset)}
                                    : ResourceSpan{-1, 0};
      if (type == kGroupIconType) {
        index.groups.push_back(span);
      } else if (type == kIconType && (id & kIntegerId) && span.offset >= 0) {
        index.images.push_back({std::uint32_t(id & ~kIntegerId), span});
      }
    }
    at = names + std::int64_t(count) * kNameInfoBytes;
  }
  index.sortImages();
  return {std::move(index)};
}

template ResourceReading readNeResources(const ByteReader&, std::int64_t);
template ResourceReading readNeResources(const PagedReader&, std::int64_t);

}  // namespace gw
