// A program or library starts with an MZ header whose word at 0x3c points
// at the PE or NE header that says where its resources are.

#include "icons/resources/ResourceIndex.h"

namespace gw {

ResourceReading readProgramResources(const ByteReader& file) {
  if (file.u8(0) != 'M' || file.u8(1) != 'Z') return ResourceReading::failed("not a program or library");
  const std::int64_t header = file.u32(0x3c);
  if (!file.has(header, 4)) return ResourceReading::failed("not a program or library");
  if (file.u8(header) == 'P' && file.u8(header + 1) == 'E' && file.u8(header + 2) == 0 && file.u8(header + 3) == 0)
    return readPeResources(file, header);
  if (file.u8(header) == 'N' && file.u8(header + 1) == 'E') return readNeResources(file, header);
  return ResourceReading::failed("not a Windows program or library");
}

}  // namespace gw
