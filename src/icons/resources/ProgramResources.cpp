// A program or library starts with an MZ header whose word at 0x3c points
// at the PE or NE header that says where its resources are.

#include "icons/resources/FilePages.h"
#include "icons/resources/ResourceIndex.h"

namespace gw {

template <class Reader>
ResourceReading readProgramResources(const Reader& file) {
  // The signature chooses the reader: PE needs two zero bytes after its letters, while NE is known
  // by its letters alone.
  if (file.u8(0) != 'M' || file.u8(1) != 'Z') return ResourceReading::failed("not a program or library");
  const std::int64_t header = file.u32(0x3c);
  if (!file.has(header, 4)) return ResourceReading::failed("not a program or library");
  if (file.u8(header) == 'P' && file.u8(header + 1) == 'E' && file.u8(header + 2) == 0 && file.u8(header + 3) == 0)
    return readPeResources(file, header);
  if (file.u8(header) == 'N' && file.u8(header + 1) == 'E') return readNeResources(file, header);
  return ResourceReading::failed("not a Windows program or library");
}

template <class Reader>
std::optional<std::int64_t> programImageEnd(const Reader& start) {
  if (start.u8(0) != 'M' || start.u8(1) != 'Z') return std::nullopt;
  const std::int64_t header = start.u32(0x3c);
  // The 24 bytes are the four-byte signature and the 20-byte COFF header, which hold the two
  // fields read next.
  if (!start.has(header, 24) || start.u8(header) != 'P' || start.u8(header + 1) != 'E' || start.u8(header + 2) != 0 ||
      start.u8(header + 3) != 0)
    return std::nullopt;
  const int sectionCount = start.u16(header + 6);
  // The section table follows the optional header, whose length varies: with the header at 128 and
  // 224 optional bytes it starts at 128 + 24 + 224 = 376.
  const std::int64_t sectionTable = header + 24 + start.u16(header + 20);
  if (!start.has(sectionTable, std::int64_t(sectionCount) * 40)) return std::nullopt;
  // Starting from the table's end keeps the headers in the image even when no section has raw
  // data, and taking the maximum lets the sections be listed in any order.
  std::int64_t end = sectionTable + std::int64_t(sectionCount) * 40;
  for (int i = 0; i < sectionCount; ++i) {
    const std::int64_t at = sectionTable + std::int64_t(i) * 40;
    end = std::max(end, std::int64_t(start.u32(at + 20)) + start.u32(at + 16));
  }
  return end;
}

template ResourceReading readProgramResources(const ByteReader&);
template ResourceReading readProgramResources(const PagedReader&);
template std::optional<std::int64_t> programImageEnd(const ByteReader&);
template std::optional<std::int64_t> programImageEnd(const PagedReader&);

}  // namespace gw
