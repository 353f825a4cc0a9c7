#pragma once
// Reading one entry of the first directory of a TIFF structure (classic or
// BigTIFF, either byte order): plain C++ without Qt, bounded, safe on any
// input.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace gw::imaging {

// Copies up to length bytes from offset into the buffer and gives how many
// it copied (fewer at the end of the data, 0 past it or on failure).
using ByteSource = std::function<std::size_t(std::uint64_t offset, std::uint8_t* into, std::size_t length)>;

// Reads through a source within a window [base, base + size).
class ByteWindow {
 public:
  ByteWindow(const ByteSource& source, std::uint64_t base, std::uint64_t size)
      : source_(source), base_(base), size_(size) {}

  // The bytes at offset, or false when the window or the data ends first.
  bool read(std::uint64_t offset, std::uint8_t* into, std::size_t length) const {
    if (offset > size_ || length > size_ - offset) return false;
    return source_(base_ + offset, into, length) == length;
  }

 private:
  const ByteSource& source_;
  std::uint64_t base_;
  std::uint64_t size_;
};

// Files larger than any picture the program reads.
constexpr std::uint64_t kUnboundedTiff = ~std::uint64_t(0) / 2;

// The first value of a SHORT or LONG entry with that tag, for a TIFF
// structure at [base, base + size) of the source; nullopt when there is none.
std::optional<std::uint32_t> firstTiffValue(const ByteSource& source, std::uint64_t base, std::uint64_t size,
                                            std::uint16_t tag);

}  // namespace gw::imaging
