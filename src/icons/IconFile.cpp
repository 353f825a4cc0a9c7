#include "icons/IconFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>

#include "icons/resources/ByteReader.h"
#include "icons/IconDib.h"
#include "icons/WholeFile.h"
#include "imaging/MemoryBudget.h"

namespace gw {

namespace {

constexpr int kDirectoryHeader = 6;
constexpr int kEntryBytes = 16;

Failure notAnIcon(const char* what) {
  return Failure::of(err::InvalidFileFormat, QStringLiteral("Invalid file format (%1)").arg(QLatin1String(what)));
}

// The bytes of entry index, from its offset to the end of the file: the
// stated size is often wrong in files written by careless tools, and every
// read of the decoder is checked against these bytes anyway.
ByteReader entryBytes(const ByteReader& file, int index) {
  const qint64 offset = file.u32(kDirectoryHeader + qint64(index) * kEntryBytes + 12);
  if (!file.has(offset, 1)) return {};
  return file.sub(offset, file.size() - offset);
}

}  // namespace

Outcome<QList<IconEntryInfo>> readIconDirectory(const QByteArray& bytes) {
  const ByteReader file(bytes);
  if (!file.has(0, kDirectoryHeader) || file.u16(0) != 0 || (file.u16(2) != 1 && file.u16(2) != 2))
    return notAnIcon("not an icon file");
  const int count = file.u16(4);
  if (count == 0) return notAnIcon("icon file without images");
  if (!file.has(kDirectoryHeader, qint64(count) * kEntryBytes)) return notAnIcon("icon directory past the end");
  QList<IconEntryInfo> entries;
  entries.reserve(count);
  for (int i = 0; i < count; ++i) {
    const IconEntryInfo info = peekIconImage(entryBytes(file, i));
    if (info.width <= 0) return notAnIcon("icon image past the end or damaged");
    entries.append(info);
  }
  return entries;
}

int chooseIconEntry(const QList<IconEntryInfo>& entries) {
  int best = -1;
  auto distance = [](const IconEntryInfo& e) { return std::abs(e.width - 32) + std::abs(e.height - 32); };
  for (int i = 0; i < entries.size(); ++i) {
    if (best < 0) {
      best = i;
      continue;
    }
    const IconEntryInfo& a = entries[i];
    const IconEntryInfo& b = entries[best];
    const int da = distance(a), db = distance(b);
    if (da != db) {
      if (da < db) best = i;
    } else if (a.width * a.height != b.width * b.height) {
      if (a.width * a.height > b.width * b.height) best = i;  // the larger on a tie
    } else if (a.bitsPerPixel > b.bitsPerPixel) {
      best = i;
    }
  }
  return best;
}

Outcome<IconImage> decodeIconEntry(const QByteArray& bytes, int index) {
  Outcome<QList<IconEntryInfo>> entries = readIconDirectory(bytes);
  if (!entries) return entries.failure();
  if (index < 0 || index >= entries->size()) return Failure::of(err::InvalidPropertyValue);
  return decodeIconImage(entryBytes(ByteReader(bytes), index));
}

Outcome<IconImage> decodeIconFile(const QByteArray& bytes) {
  Outcome<QList<IconEntryInfo>> entries = readIconDirectory(bytes);
  if (!entries) return entries.failure();
  Outcome<IconImage> icon = decodeIconImage(entryBytes(ByteReader(bytes), chooseIconEntry(*entries)));
  if (!icon) return icon;
  return scaledTo32(*icon);
}

Outcome<IconImage> decodeIconDib(const QByteArray& dib) { return decodeIconImage(ByteReader(dib)); }

namespace {

// Of an icon file larger than the memory budget, the bytes from its start
// to the end of the image that ends last, when they fit the budget: its
// directory and its images are all that is read of it.
Outcome<FileBytes> readLargeIconFile(const QString& path) {
  Outcome<FileBytes> start = readFileStart(path, kDirectoryHeader + qint64(0xFFFF) * kEntryBytes);
  if (!start) return start;
  const ByteReader directory = start->reader();
  qint64 end = kDirectoryHeader + qint64(directory.u16(4)) * kEntryBytes;
  for (int i = 0; i < directory.u16(4); ++i) {
    const qint64 entry = kDirectoryHeader + qint64(i) * kEntryBytes;
    end = std::max(end, qint64(directory.u32(entry + 12)) + directory.u32(entry + 8));
  }
  if (end > kMemoryBudgetBytes)
    return Failure::of(err::OutOfMemory, QString::fromUtf8(FileBytes::describe(FileBytes::Error::TooLarge)));
  return readFileStart(path, end);
}

}  // namespace

Outcome<IconImage> readIconFile(const QString& path) {
  // Read, not mapped: a mapped file that shrinks under the reader kills it.
  Outcome<FileBytes> file = readWholeFile(path);
  if (!file && file.errorNumber() == err::OutOfMemory) file = readLargeIconFile(path);
  if (!file) return file.failure();
  if (file->size() == 0) return notAnIcon("empty file");
  const ByteReader bytes = file->reader();
  return decodeIconFile(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.at(0)), qsizetype(bytes.size())));
}

}  // namespace gw
