/*
 * Makes icon pictures and 16-bit NE files in memory, and finds the resource section of a PE file.
 * The NE builder goes through the groups first, numbering the images and making one directory for
 * each group, because the resource table must have its final size before any data can follow it.
 * It then fills the table entry by entry while appending the data behind it.
 */
#include "ProgramFixtures.h"

#include "IconTestData.h"
#include "TestEnvironment.h"

namespace gw::test {

namespace {

quint16 le16(const QByteArray& b, qint64 at) { return quint16(uchar(b[at]) | (uchar(b[at + 1]) << 8)); }
quint32 le32(const QByteArray& b, qint64 at) { return le16(b, at) | (quint32(le16(b, at + 2)) << 16); }

}  // namespace

QImage solidIcon(const QColor& colour, int side) {
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(colour);
  for (int y = 0; y < side / 4; ++y)
    for (int x = 0; x < side / 4; ++x) image.setPixel(x, y, qRgba(0, 0, 0, 0));
  return image;
}

QByteArray neFile(const QList<QList<QByteArray>>& groups) {
  constexpr int kShift = 4;
  QList<QByteArray> images;
  QList<QByteArray> directories;
  for (const QList<QByteArray>& group : groups) {
    // A group directory has a 6-byte header and 14-byte entries, each ending in an image number
    // instead of a file offset.
    QByteArray directory(6 + 14 * group.size(), '\0');
    put16(directory, 2, 1);
    put16(directory, 4, quint16(group.size()));
    for (int i = 0; i < group.size(); ++i) {
      const QByteArray& image = group[i];
      const qsizetype entry = 6 + 14 * i;
      const bool png = image.startsWith("\x89PNG");
      // A PNG stores its sizes big-endian, so bytes 19 and 23 are their low bytes. The height of a
      // DIB counts the XOR and AND rows together: 64 stands for 32.
      directory[entry] = char(png ? uchar(image[19]) : uchar(image[4]));
      directory[entry + 1] = char(png ? uchar(image[23]) : uchar(image[8]) / 2);
      put16(directory, entry + 4, 1);
      put16(directory, entry + 6, png ? 32 : uchar(image[14]));
      put32(directory, entry + 8, image.size());
      images.append(image);
      put16(directory, entry + 12, quint16(images.size()));  // ids from 1
    }
    directories.append(directory);
  }
  // Shift, two type blocks of 8 bytes, 12 bytes for each resource, and the zero type that ends the
  // table.
  const int tableSize = 2 + 8 + 12 * int(images.size()) + 8 + 12 * int(directories.size()) + 2;
  QByteArray file(0x80 + tableSize + 1, '\0');
  file[0] = 'M';
  file[1] = 'Z';
  put32(file, 0x3c, 0x40);
  file[0x40] = 'N';
  file[0x41] = 'E';
  put16(file, 0x40 + 0x24, 0x40);                       // resource table, relative to the NE header
  put16(file, 0x40 + 0x26, quint16(0x40 + tableSize));  // resident names right after it
  auto align = [&] {
    while (file.size() % (1 << kShift)) file.append('\0');
  };
  qsizetype at = 0x80;
  put16(file, at, kShift);
  at += 2;
  auto writeType = [&](quint16 type, const QList<QByteArray>& resources, bool numbered) {
    put16(file, at, type);
    put16(file, at + 2, quint16(resources.size()));
    at += 8;
    for (int i = 0; i < resources.size(); ++i) {
      align();
      // Offset and length are in units of 16 bytes, the length rounded up: 744 bytes take 47
      // units.
      put16(file, at, quint16(file.size() >> kShift));
      put16(file, at + 2, quint16((resources[i].size() + (1 << kShift) - 1) >> kShift));
      // The high bit marks a number instead of a name. Images count from 1 to match the
      // directories.
      put16(file, at + 6, quint16(0x8000 | (numbered ? i + 1 : 100 + i)));
      file += resources[i];
      at += 12;
    }
  };
  writeType(0x8003, images, true);
  writeType(0x800e, directories, false);
  align();
  return file;
}

qint64 resourceSectionOffset(const QByteArray& pe) {
  const qint64 header = le32(pe, 0x3c);
  const int sections = le16(pe, header + 6);
  // The section table follows the 4-byte signature, the 20-byte file header and the optional
  // header.
  const qint64 table = header + 24 + le16(pe, header + 20);
  for (int i = 0; i < sections; ++i) {
    const qint64 at = table + 40 * i;
    if (pe.mid(at, 5) == ".rsrc") return le32(pe, at + 20);
  }
  return -1;
}

}  // namespace gw::test
