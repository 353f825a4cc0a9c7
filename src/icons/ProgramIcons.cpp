/*
 * Loads the icon resources of a program into memory and makes pictures or icon files from them.
 * open() indexes the file, keeps only the stretches its icons lie in and moves the index's spans
 * to match, while fromData() keeps all the bytes it is given. Either way the spans end up relative
 * to the bytes held in State. icon() and iconGroupFile() both start from groupDirectory() and look
 * up a group's members by id in the index.
 */
#include "icons/ProgramIcons.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <new>

#include "icons/IconDib.h"
#include "icons/WholeFile.h"
#include "icons/resources/ProgramFileIndex.h"
#include "icons/resources/ResourceIndex.h"
#include "imaging/MemoryBudget.h"

namespace gw {

namespace {

constexpr int kGroupHeader = 6;
constexpr int kGroupEntryBytes = 14;

}  // namespace

// The icon resources' bytes (read from the file, or handed in) and the
// index into them.
struct ProgramIcons::State {
  // open() fills read and fromData() fills owned; bytes is a reader over whichever is in use, so
  // that storage must not be resized or replaced afterwards.
  std::vector<unsigned char> read;
  QByteArray owned;
  ByteReader bytes;
  ResourceIndex index;
  std::optional<FileVersion> version;
};

ProgramIcons::ProgramIcons(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defaulted here because State is incomplete in the header. A move hands over the pointer only, so
// State keeps its address and the reader inside it stays valid.
ProgramIcons::ProgramIcons(ProgramIcons&&) noexcept = default;
ProgramIcons& ProgramIcons::operator=(ProgramIcons&&) noexcept = default;
ProgramIcons::~ProgramIcons() = default;

namespace {

Failure malformedProgram(const char* what) {
  return Failure::of(err::InvalidFileFormat, QStringLiteral("Invalid file format (%1)").arg(QLatin1String(what)));
}

Outcome<ResourceIndex> readIndex(const ByteReader& file) {
  ResourceReading reading = readProgramResources(file);
  if (!reading) return malformedProgram(reading.malformed);
  return std::move(reading.index);
}

}  // namespace

Outcome<ProgramIcons> ProgramIcons::fromData(const QByteArray& bytes) {
  auto state = std::make_unique<State>();
  // Stored before the reader is made, so that the reader covers State's own array and not the
  // caller's.
  state->owned = bytes;
  state->bytes = ByteReader(state->owned);
  Outcome<ResourceIndex> index = readIndex(state->bytes);
  if (!index) return index.failure();
  state->index = std::move(*index);
  return ProgramIcons(std::move(state));
}

namespace {

// A program or library indexed from the pages of it its tables lie in.
struct IndexedProgram {
  FilePages file;
  ResourceIndex index;
};

Outcome<IndexedProgram> indexOf(const QString& path) {
  FilePages file = FilePages::open(QFile::encodeName(path).constData());
  // The size is judged only for a file that opened, so one that did not is not reported as being
  // no program.
  if (file.ok() && file.size() < 64) return malformedProgram("not a program or library");
  ProgramFileIndex indexed = indexProgramFile(file, kMemoryBudgetBytes);
  // A read error is reported ahead of malformed resources, since tables that could not be read say
  // nothing about the format.
  if (std::optional<Failure> failure = readFailure(indexed.error)) return *failure;
  if (!indexed.resources) return malformedProgram(indexed.resources.malformed);
  return IndexedProgram{std::move(file), std::move(indexed.resources.index)};
}

// Where a stretch of the file lies among the bytes kept of it.
struct KeptRange {
  std::int64_t fileOffset = 0;
  std::int64_t size = 0;
  std::int64_t keptOffset = 0;
};

// The spans that overlap or touch merged, in file order.
std::vector<KeptRange> mergedRanges(std::vector<ResourceSpan*> spans) {
  std::sort(spans.begin(), spans.end(),
            [](const ResourceSpan* a, const ResourceSpan* b) { return a->offset < b->offset; });
  std::vector<KeptRange> ranges;
  std::int64_t kept = 0;
  for (const ResourceSpan* span : spans) {
    if (!ranges.empty() && span->offset <= ranges.back().fileOffset + ranges.back().size) {
      KeptRange& last = ranges.back();
      const std::int64_t end = std::max(last.fileOffset + last.size, span->offset + span->size);
      // Only the newly covered bytes are added, none for a span inside the range. Just the last
      // range can grow, so the kept offsets already given out stay right.
      kept += end - (last.fileOffset + last.size);
      last.size = end - last.fileOffset;
      continue;
    }
    ranges.push_back({span->offset, span->size, kept});
    kept += span->size;
  }
  return ranges;
}

// Reads the icon groups' and images' bytes, and nothing else of the file,
// into kept, and moves the index's spans to where they lie there. Each
// stretch is read once however many spans share it, so what is kept is
// never more than the file.
std::optional<Failure> keepIconBytes(FilePages& file, ResourceIndex& index, std::vector<unsigned char>& kept) {
  // These point into the index's lists, which must not gain or lose elements until the spans have
  // been moved. A group with a negative offset is left as it is: it keeps its number, and
  // groupDirectory() reports it as damaged.
  std::vector<ResourceSpan*> spans;
  for (ResourceSpan& group : index.groups)
    if (group.offset >= 0) spans.push_back(&group);
  for (IconResourceImage& image : index.images) spans.push_back(&image.data);
  // An empty span has no bytes to keep; offset 0 replaces a file offset that would mean nothing
  // among the kept bytes.
  for (ResourceSpan* span : spans)
    if (span->size <= 0) span->offset = 0;
  std::erase_if(spans, [](const ResourceSpan* span) { return span->size <= 0; });
  const std::vector<KeptRange> ranges = mergedRanges(spans);
  const std::int64_t total = ranges.empty() ? 0 : ranges.back().keptOffset + ranges.back().size;
  try {
    kept.resize(std::size_t(total));
  } catch (const std::bad_alloc&) {
    return readFailure(FileBytes::Error::TooLarge);
  }
  for (const KeptRange& range : ranges)
    if (!file.read(range.fileOffset, range.size, kept.data() + range.keptOffset)) return readFailure(file.error());
  // Asked after the last read, because a change since indexing could leave the spans pointing at
  // other data.
  if (!file.unchanged()) return readFailure(file.error());
  for (ResourceSpan* span : spans) {
    // The last range starting at or before the span is the one it was merged into, so there is
    // always a range to step back to. A span at 150 in a range from 100 kept at 0 moves to 50.
    const auto range =
        std::prev(std::upper_bound(ranges.begin(), ranges.end(), span->offset,
                                   [](std::int64_t at, const KeptRange& r) { return at < r.fileOffset; }));
    span->offset = range->keptOffset + (span->offset - range->fileOffset);
  }
  return std::nullopt;
}

}  // namespace

Outcome<ProgramIcons> ProgramIcons::open(const QString& path) {
  // Read, not mapped: a mapped file that shrinks under the reader kills it.
  Outcome<IndexedProgram> program = indexOf(path);
  if (!program) return program.failure();
  auto state = std::make_unique<State>();
  state->index = std::move(program->index);
  if (std::optional<Failure> failure = keepIconBytes(program->file, state->index, state->read)) return *failure;
  // Made only now that keepIconBytes() has given the vector its final size, as resizing can move
  // its storage.
  state->bytes = ByteReader(state->read.data(), std::int64_t(state->read.size()));
  state->version = program->file.version();
  return ProgramIcons(std::move(state));
}

const std::optional<FileVersion>& ProgramIcons::version() const { return state_->version; }

ProgramIcons::Kind ProgramIcons::kind() const {
  switch (state_->index.format) {
    case ResourceIndex::Format::PE32: return Kind::PE32;
    case ResourceIndex::Format::PE32Plus: return Kind::PE32Plus;
    case ResourceIndex::Format::NE: break;
  }
  return Kind::NE;
}

int ProgramIcons::count() const { return static_cast<int>(state_->index.groups.size()); }

// The header's second word must be 1. Its third, the member count, is not checked against the
// directory's length here, so callers test each entry before reading it.
Outcome<ByteReader> ProgramIcons::groupDirectory(int index) const {
  if (index < 0 || index >= count()) return Failure::of(err::InvalidPropertyValue);
  const ResourceSpan group = state_->index.groups[index];
  const ByteReader directory = state_->bytes.sub(group.offset, group.size);
  if (group.offset < 0 || !directory.has(0, kGroupHeader) || directory.u16(2) != 1)
    return malformedProgram("damaged icon group");
  return directory;
}

Outcome<IconImage> ProgramIcons::icon(int index) const {
  const Outcome<ByteReader> found = groupDirectory(index);
  if (!found) return found.failure();
  const ByteReader& directory = *found;
  const int members = directory.u16(4);
  // The members that are present and readable, with their real sizes.
  QList<IconEntryInfo> infos;
  // Grows in step with infos, so the position chosen there also picks the bytes here.
  QList<ByteReader> images;
  for (int i = 0; i < members; ++i) {
    const qint64 entry = kGroupHeader + qint64(i) * kGroupEntryBytes;
    // A count larger than the directory ends the loop at the last whole entry; the members before
    // it still serve.
    if (!directory.has(entry, kGroupEntryBytes)) break;
    const IconResourceImage* image = state_->index.image(directory.u16(entry + 12));
    if (!image) continue;
    const ByteReader bytes = state_->bytes.sub(image->data.offset, image->data.size);
    const IconEntryInfo info = peekIconImage(bytes);
    if (info.width <= 0) continue;
    infos.append(info);
    images.append(bytes);
  }
  const int chosen = chooseIconEntry(infos);
  if (chosen < 0) return malformedProgram("icon group without readable images");
  Outcome<IconImage> decoded = decodeIconImage(images[chosen]);
  if (!decoded) return decoded;
  return scaledTo32(*decoded);
}

// Works in two passes, since the offsets written in the entries depend on how many members are
// kept.
Outcome<QByteArray> ProgramIcons::iconGroupFile(int index) const {
  const Outcome<ByteReader> found = groupDirectory(index);
  if (!found) return found.failure();
  const ByteReader& directory = *found;
  constexpr int kFileEntryBytes = 16;
  constexpr int kEntryFieldsKept = 8;  // size, colours, reserved, planes, bits
  const int members = directory.u16(4);
  QList<QByteArray> entries;
  QList<ResourceSpan> images;
  qint64 total = kGroupHeader;
  for (int i = 0; i < members; ++i) {
    const qint64 entry = kGroupHeader + qint64(i) * kGroupEntryBytes;
    if (!directory.has(entry, kGroupEntryBytes)) break;
    const IconResourceImage* image = state_->index.image(directory.u16(entry + 12));
    if (!image || image->data.size <= 0) continue;
    ResourceSpan data = image->data;
    // NE resources are stored in whole alignment units: the group tells
    // the image's own length.
    const qint64 stated = directory.u32(entry + 8);
    // The stated length can only shorten the span, so it stays within the bytes held.
    if (state_->index.format == ResourceIndex::Format::NE && stated > 0 && stated < data.size) data.size = stated;
    total += kFileEntryBytes + data.size;
    // A group naming one large image many times must not grow without end.
    if (total > kMemoryBudgetBytes) return malformedProgram("icon group larger than the memory budget");
    // The first 8 bytes are the same in both layouts. The resource entry's size and 2-byte id then
    // give way to a 4-byte size and a 4-byte offset, hence 16 bytes in place of 14.
    entries.append(QByteArray(reinterpret_cast<const char*>(directory.at(entry)), kEntryFieldsKept));
    images.append(data);
  }
  if (images.isEmpty()) return malformedProgram("icon group without images");

  QByteArray file;
  file.reserve(total);
  // Bytes are put low first by shifting, whatever the byte order of the machine.
  const auto put16 = [&file](quint32 v) { file.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
  const auto put32 = [&](quint32 v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  put16(0);
  put16(1);
  put16(quint32(images.size()));
  // Counts the images kept, not the members stated. With two images the first starts at 6 + 32 =
  // 38, and if it has 1000 bytes the second starts at 1038.
  quint32 offset = quint32(kGroupHeader + kFileEntryBytes * images.size());
  for (qsizetype i = 0; i < images.size(); ++i) {
    file.append(entries[i]);
    put32(quint32(images[i].size));
    put32(offset);
    offset += quint32(images[i].size);
  }
  // Must follow the order of the entries, whose offsets were summed that way.
  for (const ResourceSpan& image : images)
    file.append(reinterpret_cast<const char*>(state_->bytes.at(image.offset)), qsizetype(image.size));
  return file;
}

int IconCount(const QString& path) {
  // The resource directory alone tells the count: no icon is read.
  const Outcome<IndexedProgram> program = indexOf(path);
  return program ? int(program->index.groups.size()) : 0;
}

bool FileExists(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  return info.exists() && !info.isDir();
}

}  // namespace gw
