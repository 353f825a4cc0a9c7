/*
 * Wraps the picture's bitmap, without its file header, in a metafile of four records: window
 * origin, window extent, the drawing record and the end record. The records are built first
 * because the header in front of them states their total size and the size of the largest.
 */
#include "imaging/WmfWriter.h"

#include "imaging/BmpWriter.h"
#include "imaging/ByteOrder.h"

namespace gw::imaging {

namespace {

constexpr int kUnitsPerInch = 72;
constexpr quint32 kSourceCopy = 0x00CC0020;

QByteArray record(int function, const QByteArray& parameters) {
  QByteArray out;
  // Sizes count 16-bit words: two for this size field, one for the function and the rest for the
  // parameters, which must therefore have an even byte count.
  putLe32(out, quint32(3 + parameters.size() / 2));
  putLe16(out, quint32(function));
  out.append(parameters);
  return out;
}

}  // namespace

Outcome<QByteArray> encodeWmf(const QImage& image, int bits) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  if (bits != 8 && bits != 24) return Failure::of(err::InvalidPropertyValue);
  if (image.width() > 0x7FFF || image.height() > 0x7FFF)
    return Failure::of(err::InvalidPropertyValue, QStringLiteral("The picture is too large for this format."));
  const Outcome<QByteArray> bitmap = encodeWindowsBitmap(image, bits);
  if (!bitmap) return bitmap;
  const QByteArray dib = bitmap->mid(14);  // the bitmap without its file header
  const quint32 width = quint32(image.width());
  const quint32 height = quint32(image.height());

  QByteArray origin;
  putLe16(origin, 0);
  putLe16(origin, 0);
  QByteArray extent;
  // Metafile parameters go in reverse order, so height comes before width here and in the drawing
  // record.
  putLe16(extent, height);
  putLe16(extent, width);
  QByteArray stretch;
  putLe32(stretch, kSourceCopy);
  putLe16(stretch, 0);  // colours are RGB values
  for (quint32 value : {height, width, 0u, 0u, height, width, 0u, 0u}) putLe16(stretch, value);
  stretch.append(dib);
  if (stretch.size() % 2) stretch.append('\0');

  const QByteArray records = record(0x020B, origin) + record(0x020C, extent) + record(0x0F43, stretch) + record(0, {});
  // The other records have at most two parameter words, so the drawing record is the largest.
  const quint32 largest = quint32(3 + stretch.size() / 2);

  QByteArray out;
  QByteArray placeable;
  putLe32(placeable, 0x9AC6CDD7);
  putLe16(placeable, 0);
  for (quint32 value : {0u, 0u, width, height}) putLe16(placeable, value);
  putLe16(placeable, kUnitsPerInch);
  putLe32(placeable, 0);
  quint16 checksum = 0;
  // The checksum is the exclusive or of the ten words before it, so it must be computed last.
  for (qsizetype i = 0; i < placeable.size(); i += 2) checksum ^= le16(placeable, i);
  putLe16(placeable, checksum);
  out.append(placeable);
  putLe16(out, 1);  // in memory
  putLe16(out, 9);
  putLe16(out, 0x0300);
  // The 22-byte placeable header is not counted in this size.
  putLe32(out, quint32(9 + records.size() / 2));
  putLe16(out, 0);
  putLe32(out, largest);
  putLe16(out, 0);
  out.append(records);
  return out;
}

}  // namespace gw::imaging
