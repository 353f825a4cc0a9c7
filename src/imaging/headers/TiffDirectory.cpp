/*
 * Finds one tag in the first directory of a TIFF and gives the first value stored under it,
 * touching the data through bounded reads alone. firstTiffValue takes the byte order and the
 * classic or BigTIFF layout from the head, follows the directory offset and walks the entries
 * until the tag matches; firstValueOf then takes the value from the entry or from where it points.
 * Offsets are relative to the window's base, and a read that falls outside the window gives
 * nullopt instead of a value.
 */
#include "imaging/headers/TiffDirectory.h"

#include <algorithm>
#include <array>
#include <vector>

namespace gw::imaging {

namespace {

// A TIFF directory lists at most 65,535 entries, of 12 or 20 bytes.
constexpr std::uint64_t kMostDirectoryEntries = 0xFFFF;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::uint16_t kTypeLong = 4;

// Decodes integers byte by byte, so the result depends on neither the host's byte order nor the
// alignment of the buffer.
struct TiffOrder {
  bool little = true;
  std::uint32_t u16(const std::uint8_t* b) const {
    return little ? std::uint32_t(b[1]) << 8 | b[0] : std::uint32_t(b[0]) << 8 | b[1];
  }
  std::uint32_t u32(const std::uint8_t* b) const {
    return little ? u16(b + 2) << 16 | u16(b) : u16(b) << 16 | u16(b + 2);
  }
  std::uint64_t u64(const std::uint8_t* b) const {
    const std::uint64_t low = u32(little ? b : b + 4);
    const std::uint64_t high = u32(little ? b + 4 : b);
    return high << 32 | low;
  }
};

// The first value of the entry: in the entry itself when it fits there,
// else at the offset the entry gives.
std::optional<std::uint32_t> firstValueOf(const ByteWindow& tiff, const TiffOrder& order, const std::uint8_t* entry,
                                          bool big) {
  const std::uint32_t type = order.u16(entry + 2);
  const std::uint64_t values = big ? order.u64(entry + 4) : order.u32(entry + 4);
  if (values < 1 || (type != kTypeShort && type != kTypeLong)) return std::nullopt;
  const std::uint64_t width = type == kTypeShort ? 2 : 4;
  const std::uint8_t* inEntry = entry + (big ? 12 : 8);
  std::array<std::uint8_t, 4> pointed{};
  const std::uint8_t* value = inEntry;
  // Four bytes (eight in BigTIFF) fit in the entry: two SHORTs in a classic file (4 / 2 = 2) are
  // read in place, three make the field an offset.
  if (values > (big ? 8 : 4) / width) {
    const std::uint64_t offset = big ? order.u64(inEntry) : order.u32(inEntry);
    if (!tiff.read(offset, pointed.data(), std::size_t(width))) return std::nullopt;
    value = pointed.data();
  }
  return type == kTypeShort ? order.u16(value) : order.u32(value);
}

}  // namespace

std::optional<std::uint32_t> firstTiffValue(const ByteSource& source, std::uint64_t base, std::uint64_t size,
                                            std::uint16_t tag) {
  const ByteWindow tiff(source, base, size);
  std::array<std::uint8_t, 16> head{};
  if (!tiff.read(0, head.data(), 8)) return std::nullopt;
  TiffOrder order;
  if (head[0] == 'I' && head[1] == 'I')
    order.little = true;
  else if (head[0] == 'M' && head[1] == 'M')
    order.little = false;
  else
    return std::nullopt;
  const std::uint32_t magic = order.u16(&head[2]);
  const bool big = magic == 43;
  if (magic != 42 && !big) return std::nullopt;
  std::uint64_t directory = order.u32(&head[4]);
  if (big) {
    // BigTIFF puts the size of its offsets, 8, at byte 4 and the directory offset at byte 8, so
    // eight more bytes of head are needed.
    if (!tiff.read(8, &head[8], 8) || order.u16(&head[4]) != 8) return std::nullopt;
    directory = order.u64(&head[8]);
  }
  std::array<std::uint8_t, 8> countBytes{};
  if (!tiff.read(directory, countBytes.data(), big ? 8 : 2)) return std::nullopt;
  const std::uint64_t count =
      std::min(big ? order.u64(countBytes.data()) : order.u16(countBytes.data()), kMostDirectoryEntries);
  const std::size_t entrySize = big ? 20 : 12;
  const std::uint64_t first = directory + (big ? 8 : 2);
  // A directory cut short by the end of the data still gives the entries it has.
  std::array<std::uint8_t, 20> entry{};
  for (std::uint64_t i = 0; i < count && tiff.read(first + i * entrySize, entry.data(), entrySize); ++i)
    if (order.u16(entry.data()) == tag) return firstValueOf(tiff, order, entry.data(), big);
  return std::nullopt;
}

}  // namespace gw::imaging
