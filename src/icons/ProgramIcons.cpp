#include "icons/ProgramIcons.h"

#include <QFile>
#include <QFileInfo>

#include "icons/IconDib.h"
#include "icons/WholeFile.h"
#include "icons/resources/ResourceIndex.h"
#include "imaging/MemoryBudget.h"

namespace gw {

namespace {

constexpr int kGroupHeader = 6;
constexpr int kGroupEntryBytes = 14;

}  // namespace

// The file's bytes (read whole, or handed in) and the index.
struct ProgramIcons::State {
  std::vector<unsigned char> read;
  QByteArray owned;
  ByteReader bytes;
  ResourceIndex index;
};

ProgramIcons::ProgramIcons(std::unique_ptr<State> state) : state_(std::move(state)) {}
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
  state->owned = bytes;
  state->bytes = ByteReader(state->owned);
  Outcome<ResourceIndex> index = readIndex(state->bytes);
  if (!index) return index.failure();
  state->index = std::move(*index);
  return ProgramIcons(std::move(state));
}

Outcome<ProgramIcons> ProgramIcons::open(const QString& path) {
  // Read, not mapped: a mapped file that shrinks under the reader kills it.
  Outcome<FileBytes> file = readProgramFile(path);
  if (!file) return file.failure();
  if (file->size() < 64) return malformedProgram("not a program or library");
  auto state = std::make_unique<State>();
  state->read = file->take();
  state->bytes = ByteReader(state->read.data(), std::int64_t(state->read.size()));
  Outcome<ResourceIndex> index = readIndex(state->bytes);
  if (!index) return index.failure();
  state->index = std::move(*index);
  return ProgramIcons(std::move(state));
}

ProgramIcons::Kind ProgramIcons::kind() const {
  switch (state_->index.format) {
    case ResourceIndex::Format::PE32: return Kind::PE32;
    case ResourceIndex::Format::PE32Plus: return Kind::PE32Plus;
    case ResourceIndex::Format::NE: break;
  }
  return Kind::NE;
}

int ProgramIcons::count() const { return static_cast<int>(state_->index.groups.size()); }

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
  QList<ByteReader> images;
  for (int i = 0; i < members; ++i) {
    const qint64 entry = kGroupHeader + qint64(i) * kGroupEntryBytes;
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
    if (state_->index.format == ResourceIndex::Format::NE && stated > 0 && stated < data.size) data.size = stated;
    total += kFileEntryBytes + data.size;
    // A group naming one large image many times must not grow without end.
    if (total > kMemoryBudgetBytes) return malformedProgram("icon group larger than the memory budget");
    entries.append(QByteArray(reinterpret_cast<const char*>(directory.at(entry)), kEntryFieldsKept));
    images.append(data);
  }
  if (images.isEmpty()) return malformedProgram("icon group without images");

  QByteArray file;
  file.reserve(total);
  const auto put16 = [&file](quint32 v) { file.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
  const auto put32 = [&](quint32 v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  put16(0);
  put16(1);
  put16(quint32(images.size()));
  quint32 offset = quint32(kGroupHeader + kFileEntryBytes * images.size());
  for (qsizetype i = 0; i < images.size(); ++i) {
    file.append(entries[i]);
    put32(quint32(images[i].size));
    put32(offset);
    offset += quint32(images[i].size);
  }
  for (const ResourceSpan& image : images)
    file.append(reinterpret_cast<const char*>(state_->bytes.at(image.offset)), qsizetype(image.size));
  return file;
}

int IconCount(const QString& path) {
  const Outcome<ProgramIcons> icons = ProgramIcons::open(path);
  return icons ? icons->count() : 0;
}

QImage programIconImage(const QString& path, int index) {
  const Outcome<ProgramIcons> icons = ProgramIcons::open(path);
  if (!icons) return {};
  const Outcome<IconImage> icon = icons->icon(index);
  return icon ? iconToArgb(*icon) : QImage();
}

bool FileExists(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  return info.exists() && !info.isDir();
}

}  // namespace gw
