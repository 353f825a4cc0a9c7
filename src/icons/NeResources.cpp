// The icon resources of 16-bit NE files: the resource table is a list of
// types, each with its resources, ending at a type id of 0. Offsets and
// lengths are in units of the table's alignment shift.

#include "icons/ResourceIndex.h"

namespace gw {

namespace {

constexpr quint16 kIntegerId = 0x8000;
constexpr quint16 kIconType = kIntegerId | 3;
constexpr quint16 kGroupIconType = kIntegerId | 14;
constexpr int kTypeInfoBytes = 8;
constexpr int kNameInfoBytes = 12;
constexpr int kLargestShift = 16;

}  // namespace

Outcome<ResourceIndex> readNeResources(const ByteReader& file, qint64 neOffset) {
  ResourceIndex index;
  index.format = ResourceIndex::Format::NE;
  if (!file.has(neOffset, 0x40)) return malformedProgram("NE header past the end");
  const quint16 tableOffset = file.u16(neOffset + 0x24);
  const quint16 residentNames = file.u16(neOffset + 0x26);
  if (tableOffset == residentNames) return index;  // no resource table: no icons
  const qint64 table = neOffset + tableOffset;
  if (!file.has(table, 2)) return malformedProgram("NE resource table past the end");
  const int shift = file.u16(table);
  if (shift > kLargestShift) return malformedProgram("NE resource alignment out of range");

  qint64 at = table + 2;
  for (;;) {
    if (!file.has(at, 2)) return malformedProgram("NE resource table without its end");
    const quint16 type = file.u16(at);
    if (type == 0) break;
    if (!file.has(at, kTypeInfoBytes)) return malformedProgram("NE resource table past the end");
    const int count = file.u16(at + 2);
    const qint64 names = at + kTypeInfoBytes;
    if (!file.has(names, qint64(count) * kNameInfoBytes)) return malformedProgram("NE resources past the end");
    for (int i = 0; i < count; ++i) {
      const qint64 entry = names + qint64(i) * kNameInfoBytes;
      const qint64 offset = qint64(file.u16(entry)) << shift;
      const qint64 length = qint64(file.u16(entry + 2)) << shift;
      const quint16 id = file.u16(entry + 6);
      // The last resource of a file may end short of its aligned length.
      const ResourceSpan span = file.has(offset, 1) && length > 0
                                    ? ResourceSpan{offset, std::min(length, file.size() - offset)}
                                    : ResourceSpan{-1, 0};
      if (type == kGroupIconType) {
        index.groups.append(span);
      } else if (type == kIconType && (id & kIntegerId) && span.offset >= 0) {
        index.images.append({quint32(id & ~kIntegerId), span});
      }
    }
    at = names + qint64(count) * kNameInfoBytes;
  }
  index.sortImages();
  return index;
}

}  // namespace gw
