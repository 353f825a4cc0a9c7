// The icon resources of PE32 and PE32+ files: the resource directory is a
// tree of type, name and language; the walk has a fixed depth, so a
// directory pointing back at itself cannot loop.

#include <utility>
#include <vector>

#include "icons/ResourceIndex.h"

namespace gw {

namespace {

constexpr quint32 kIconType = 3;
constexpr quint32 kGroupIconType = 14;
constexpr quint32 kHighBit = 0x80000000u;
constexpr int kDirectoryBytes = 16;
constexpr int kEntryBytes = 8;
constexpr int kResourceDirectoryIndex = 2;

struct Section {
  quint32 virtualAddress = 0;
  quint32 extent = 0;
  quint32 rawOffset = 0;
  quint32 rawSize = 0;
};

class PeImage {
 public:
  PeImage(const ByteReader& file, std::vector<Section> sections) : file_(file), sections_(std::move(sections)) {
    std::stable_sort(sections_.begin(), sections_.end(),
                     [](const Section& a, const Section& b) { return a.virtualAddress < b.virtualAddress; });
  }

  // The file span of [rva, rva + size), or offset -1 when it is not within
  // the raw data of one section and the file.
  ResourceSpan span(quint32 rva, qint64 size) const {
    auto it = std::upper_bound(sections_.begin(), sections_.end(), rva,
                               [](quint32 v, const Section& s) { return v < s.virtualAddress; });
    if (it == sections_.begin()) return {-1, 0};
    const Section& s = *std::prev(it);
    const qint64 into = qint64(rva) - s.virtualAddress;
    if (into >= s.extent || size < 0 || into + size > s.rawSize) return {-1, 0};
    const qint64 offset = qint64(s.rawOffset) + into;
    if (!file_.has(offset, size)) return {-1, 0};
    return {offset, size};
  }
  // The raw bytes of the section holding rva, from rva to the section's end.
  ResourceSpan rest(quint32 rva) const {
    auto it = std::upper_bound(sections_.begin(), sections_.end(), rva,
                               [](quint32 v, const Section& s) { return v < s.virtualAddress; });
    if (it == sections_.begin()) return {-1, 0};
    const Section& s = *std::prev(it);
    const qint64 into = qint64(rva) - s.virtualAddress;
    if (into >= s.rawSize) return {-1, 0};
    const qint64 offset = qint64(s.rawOffset) + into;
    const qint64 size = std::min<qint64>(qint64(s.rawSize) - into, file_.size() - offset);
    if (size <= 0) return {-1, 0};
    return {offset, size};
  }

 private:
  ByteReader file_;
  std::vector<Section> sections_;
};

struct DirectoryEntry {
  bool named = false;
  quint32 id = 0;
  bool subdirectory = false;
  quint32 target = 0;  // relative to the resource root
};

// The entries of the directory at offset (relative to the root), named
// ones first as stored; empty when the directory is not inside the root.
std::vector<DirectoryEntry> entriesAt(const ByteReader& root, qint64 offset) {
  std::vector<DirectoryEntry> entries;
  if (!root.has(offset, kDirectoryBytes)) return entries;
  const qint64 count = qint64(root.u16(offset + 12)) + root.u16(offset + 14);
  const qint64 first = offset + kDirectoryBytes;
  if (!root.has(first, count * kEntryBytes)) return entries;
  entries.reserve(count);
  for (qint64 i = 0; i < count; ++i) {
    const quint32 name = root.u32(first + i * kEntryBytes);
    const quint32 data = root.u32(first + i * kEntryBytes + 4);
    entries.push_back({(name & kHighBit) != 0, name & ~kHighBit, (data & kHighBit) != 0, data & ~kHighBit});
  }
  return entries;
}

// The data of a name entry: its first language's data entry.
ResourceSpan dataOf(const ByteReader& root, const PeImage& image, const DirectoryEntry& name) {
  if (!name.subdirectory) return {-1, 0};
  const std::vector<DirectoryEntry> languages = entriesAt(root, name.target);
  if (languages.empty() || languages.front().subdirectory) return {-1, 0};
  const qint64 dataEntry = languages.front().target;
  if (!root.has(dataEntry, 16)) return {-1, 0};
  return image.span(root.u32(dataEntry), root.u32(dataEntry + 4));
}

}  // namespace

Outcome<ResourceIndex> readPeResources(const ByteReader& file, qint64 peOffset) {
  const qint64 coff = peOffset + 4;
  if (!file.has(coff, 20)) return malformedProgram("PE header past the end");
  const int sectionCount = file.u16(coff + 2);
  const qint64 optional = coff + 20;
  const qint64 optionalSize = file.u16(coff + 16);
  if (!file.has(optional, std::max<qint64>(optionalSize, 2)))
    return malformedProgram("PE optional header past the end");

  ResourceIndex index;
  qint64 directories = 0;
  qint64 directoryCountAt = 0;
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
    default: return malformedProgram("unknown PE optional header");
  }
  const qint64 directoryCount = file.u32(directoryCountAt);
  const qint64 resourceEntry = directories + kResourceDirectoryIndex * 8;
  if (directoryCount <= kResourceDirectoryIndex || resourceEntry + 8 > optional + optionalSize ||
      !file.has(resourceEntry, 8))
    return index;  // no resource directory: no icons
  const quint32 resourceRva = file.u32(resourceEntry);
  if (resourceRva == 0) return index;

  const qint64 sectionTable = optional + optionalSize;
  if (!file.has(sectionTable, qint64(sectionCount) * 40)) return malformedProgram("PE section table past the end");
  std::vector<Section> sections;
  sections.reserve(sectionCount);
  for (int i = 0; i < sectionCount; ++i) {
    const qint64 at = sectionTable + qint64(i) * 40;
    Section s{file.u32(at + 12), std::max(file.u32(at + 8), file.u32(at + 16)), file.u32(at + 20), file.u32(at + 16)};
    if (s.rawSize > 0 && file.has(s.rawOffset, 1)) sections.push_back(s);
  }
  const PeImage image(file, std::move(sections));
  const ResourceSpan rootSpan = image.rest(resourceRva);
  if (rootSpan.offset < 0) return malformedProgram("PE resource directory past the end");
  const ByteReader root = file.sub(rootSpan.offset, rootSpan.size);
  if (!root.has(0, kDirectoryBytes)) return malformedProgram("PE resource directory past the end");

  // Only the first entry of each type counts, as a lookup by type finds
  // it; a root repeating a type cannot multiply the work.
  bool groupsSeen = false, iconsSeen = false;
  for (const DirectoryEntry& type : entriesAt(root, 0)) {
    if (type.named || !type.subdirectory) continue;
    if (type.id == kGroupIconType && !std::exchange(groupsSeen, true)) {
      for (const DirectoryEntry& name : entriesAt(root, type.target)) index.groups.append(dataOf(root, image, name));
    } else if (type.id == kIconType && !std::exchange(iconsSeen, true)) {
      for (const DirectoryEntry& name : entriesAt(root, type.target)) {
        if (name.named) continue;
        const ResourceSpan data = dataOf(root, image, name);
        if (data.offset >= 0) index.images.append({name.id, data});
      }
    }
  }
  index.sortImages();
  return index;
}

}  // namespace gw
