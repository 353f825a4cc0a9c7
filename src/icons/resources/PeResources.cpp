// The icon resources of PE32 and PE32+ files: the resource directory is a
// tree of type, name and language; the walk has a fixed depth, so a
// directory pointing back at itself cannot loop.

#include <utility>
#include <vector>

#include "icons/resources/FilePages.h"
#include "icons/resources/ResourceIndex.h"

namespace gw {

namespace {

constexpr std::uint32_t kIconType = 3;
constexpr std::uint32_t kGroupIconType = 14;
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr int kDirectoryBytes = 16;
constexpr int kEntryBytes = 8;
constexpr int kResourceDirectoryIndex = 2;

struct Section {
  std::uint32_t virtualAddress = 0;
  std::uint32_t extent = 0;
  std::uint32_t rawOffset = 0;
  std::uint32_t rawSize = 0;
};

template <class Reader>
class PeImage {
 public:
  PeImage(const Reader& file, std::vector<Section> sections) : file_(file), sections_(std::move(sections)) {
    std::stable_sort(sections_.begin(), sections_.end(),
                     [](const Section& a, const Section& b) { return a.virtualAddress < b.virtualAddress; });
  }

  // The file span of [rva, rva + size), or offset -1 when it is not within
  // the raw data of one section and the file.
  ResourceSpan span(std::uint32_t rva, std::int64_t size) const {
    auto it = std::upper_bound(sections_.begin(), sections_.end(), rva,
                               [](std::uint32_t v, const Section& s) { return v < s.virtualAddress; });
    if (it == sections_.begin()) return {-1, 0};
    const Section& s = *std::prev(it);
    const std::int64_t into = std::int64_t(rva) - s.virtualAddress;
    if (into >= s.extent || size < 0 || into + size > s.rawSize) return {-1, 0};
    const std::int64_t offset = std::int64_t(s.rawOffset) + into;
    if (!file_.has(offset, size)) return {-1, 0};
    return {offset, size};
  }
  // The raw bytes of the section holding rva, from rva to the section's end.
  ResourceSpan rest(std::uint32_t rva) const {
    auto it = std::upper_bound(sections_.begin(), sections_.end(), rva,
                               [](std::uint32_t v, const Section& s) { return v < s.virtualAddress; });
    if (it == sections_.begin()) return {-1, 0};
    const Section& s = *std::prev(it);
    const std::int64_t into = std::int64_t(rva) - s.virtualAddress;
    if (into >= s.rawSize) return {-1, 0};
    const std::int64_t offset = std::int64_t(s.rawOffset) + into;
    const std::int64_t size = std::min<std::int64_t>(std::int64_t(s.rawSize) - into, file_.size() - offset);
    if (size <= 0) return {-1, 0};
    return {offset, size};
  }

 private:
  Reader file_;
  std::vector<Section> sections_;
};

struct DirectoryEntry {
  bool named = false;
  std::uint32_t id = 0;
  bool subdirectory = false;
  std::uint32_t target = 0;  // relative to the resource root
};

// The entries of the directory at offset (relative to the root), named
// ones first as stored; empty when the directory is not inside the root.
template <class Reader>
std::vector<DirectoryEntry> entriesAt(const Reader& root, std::int64_t offset) {
  std::vector<DirectoryEntry> entries;
  if (!root.has(offset, kDirectoryBytes)) return entries;
  const std::int64_t count = std::int64_t(root.u16(offset + 12)) + root.u16(offset + 14);
  const std::int64_t first = offset + kDirectoryBytes;
  if (!root.has(first, count * kEntryBytes)) return entries;
  entries.reserve(count);
  for (std::int64_t i = 0; i < count; ++i) {
    const std::uint32_t name = root.u32(first + i * kEntryBytes);
    const std::uint32_t data = root.u32(first + i * kEntryBytes + 4);
    entries.push_back({(name & kHighBit) != 0, name & ~kHighBit, (data & kHighBit) != 0, data & ~kHighBit});
  }
  return entries;
}

// The data of a name entry: its first language's data entry.
template <class Reader>
ResourceSpan dataOf(const Reader& root, const PeImage<Reader>& image, const DirectoryEntry& name) {
  if (!name.subdirectory) return {-1, 0};
  const std::vector<DirectoryEntry> languages = entriesAt(root, name.target);
  if (languages.empty() || languages.front().subdirectory) return {-1, 0};
  const std::int64_t dataEntry = languages.front().target;
  if (!root.has(dataEntry, 16)) return {-1, 0};
  return image.span(root.u32(dataEntry), root.u32(dataEntry + 4));
}

}  // namespace

template <class Reader>
ResourceReading readPeResources(const Reader& file, std::int64_t peOffset) {
  const std::int64_t coff = peOffset + 4;
  if (!file.has(coff, 20)) return ResourceReading::failed("PE header past the end");
  const int sectionCount = file.u16(coff + 2);
  const std::int64_t optional = coff + 20;
  const std::int64_t optionalSize = file.u16(coff + 16);
  if (!file.has(optional, std::max<std::int64_t>(optionalSize, 2)))
    return ResourceReading::failed("PE optional header past the end");

  ResourceIndex index;
  std::int64_t directories = 0;
  std::int64_t directoryCountAt = 0;
  switch (file.u16(optional)) {
    case 0x10b:
      index.format = ResourceIndex::Format::PE32;
      directoryCountAt = optional + 92;
      directories = optional + 96;
      break;
    case 0x20b:
      index.format = ResourceIndex::Format::PE32Plus;
      directoryCountAt = optional + 108;
      directories = optional + 112;
      break;
    default: return ResourceReading::failed("unknown PE optional header");
  }
  const std::int64_t directoryCount = file.u32(directoryCountAt);
  const std::int64_t resourceEntry = directories + kResourceDirectoryIndex * 8;
  if (directoryCount <= kResourceDirectoryIndex || resourceEntry + 8 > optional + optionalSize ||
      !file.has(resourceEntry, 8))
    return {std::move(index)};  // no resource directory: no icons
  const std::uint32_t resourceRva = file.u32(resourceEntry);
  if (resourceRva == 0) return {std::move(index)};

  const std::int64_t sectionTable = optional + optionalSize;
  if (!file.has(sectionTable, std::int64_t(sectionCount) * 40))
    return ResourceReading::failed("PE section table past the end");
  std::vector<Section> sections;
  sections.reserve(sectionCount);
  for (int i = 0; i < sectionCount; ++i) {
    const std::int64_t at = sectionTable + std::int64_t(i) * 40;
    Section s{file.u32(at + 12), std::max(file.u32(at + 8), file.u32(at + 16)), file.u32(at + 20), file.u32(at + 16)};
    if (s.rawSize > 0 && file.has(s.rawOffset, 1)) sections.push_back(s);
  }
  const PeImage<Reader> image(file, std::move(sections));
  const ResourceSpan rootSpan = image.rest(resourceRva);
  if (rootSpan.offset < 0) return ResourceReading::failed("PE resource directory past the end");
  const Reader root = file.sub(rootSpan.offset, rootSpan.size);
  if (!root.has(0, kDirectoryBytes)) return ResourceReading::failed("PE resource directory past the end");

  // Only the first entry of each type counts, as a lookup by type finds
  // it; a root repeating a type cannot multiply the work.
  bool groupsSeen = false, iconsSeen = false;
  for (const DirectoryEntry& type : entriesAt(root, 0)) {
    if (type.named || !type.subdirectory) continue;
    if (type.id == kGroupIconType && !std::exchange(groupsSeen, true)) {
      for (const DirectoryEntry& name : entriesAt(root, type.target)) index.groups.push_back(dataOf(root, image, name));
    } else if (type.id == kIconType && !std::exchange(iconsSeen, true)) {
      for (const DirectoryEntry& name : entriesAt(root, type.target)) {
        if (name.named) continue;
        const ResourceSpan data = dataOf(root, image, name);
        if (data.offset >= 0) index.images.push_back({name.id, data});
      }
    }
  }
  index.sortImages();
  return {std::move(index)};
}

template ResourceReading readPeResources(const ByteReader&, std::int64_t);
template ResourceReading readPeResources(const PagedReader&, std::int64_t);

}  // namespace gw
