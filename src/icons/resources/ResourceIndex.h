#pragma once
// Where the icon resources of a program or library lie: the icon groups in
// the order the platform's extractor numbers them, and the icon images by
// id. Built by the PE and NE readers; every span lies inside the file.
// Free of Qt, as the byte reader is.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "icons/resources/ByteReader.h"

namespace gw {

struct ResourceSpan {
  std::int64_t offset = 0;
  std::int64_t size = 0;
};

struct IconResourceImage {
  std::uint32_t id = 0;
  ResourceSpan data;
};

struct ResourceIndex {
  enum class Format { PE32, PE32Plus, NE } format = Format::PE32;
  std::vector<ResourceSpan> groups;
  std::vector<IconResourceImage> images;  // sorted by id

  void sortImages() {
    std::stable_sort(images.begin(), images.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  }
  const IconResourceImage* image(std::uint32_t id) const {
    auto it =
        std::lower_bound(images.begin(), images.end(), id, [](const auto& a, std::uint32_t v) { return a.id < v; });
    return (it != images.end() && it->id == id) ? &*it : nullptr;
  }
};

// An index, or what is malformed about the file ("PE header past the end").
struct ResourceReading {
  ResourceIndex index;
  const char* malformed = nullptr;

  static ResourceReading failed(const char* what) { return {{}, what}; }
  explicit operator bool() const { return malformed == nullptr; }
};

// The readers below work over bytes in memory (ByteReader) or over the
// pages of a file read as they are touched (PagedReader, FilePages.h).

// The resource index of a program or library: an MZ file with a PE32, PE32+
// or 16-bit NE header.
template <class Reader>
ResourceReading readProgramResources(const Reader& file);
// Where the image of a PE program or library ends in its file: past its
// headers and its last section, where an installer's appended data begins.
// Its resources lie before. Nothing when start (the file's first bytes)
// does not hold a PE header and its section table.
template <class Reader>
std::optional<std::int64_t> programImageEnd(const Reader& start);

// The resource index of a PE32 or PE32+ file whose "PE\\0\\0" signature is
// at peOffset.
template <class Reader>
ResourceReading readPeResources(const Reader& file, std::int64_t peOffset);
// The resource index of a 16-bit NE file whose "NE" header is at neOffset.
template <class Reader>
ResourceReading readNeResources(const Reader& file, std::int64_t neOffset);

}  // namespace gw
