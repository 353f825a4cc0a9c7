/*
 * Builds a single-image icon in memory: a 6-byte file header, one 16-byte directory entry, then
 * the bitmap from encodeWindowsBitmap with the mask from iconMaskRows appended. The bitmap has to
 * exist first, since the entry records the combined length.
 */
#include "imaging/IcoWriter.h"

#include "imaging/BmpWriter.h"
#include "imaging/ByteOrder.h"

namespace gw::imaging {

QByteArray iconMaskRows(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  // Rounds up to whole 32-bit words: 32 pixels take 4 bytes, 33 take 8.
  const qsizetype maskRow = ((argb.width() + 31) / 32) * 4;
  QByteArray mask;
  for (int y = argb.height() - 1; y >= 0; --y) {
    QByteArray row(maskRow, '\0');
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(line[x]) < 128) row[x / 8] = char(quint8(row[x / 8]) | (0x80 >> (x % 8)));
    mask.append(row);
  }
  return mask;
}

Outcome<QByteArray> encodeIco(const QImage& image, int bits) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  if (image.width() > 256 || image.height() > 256)
    return Failure::of(err::InvalidPropertyValue, QStringLiteral("Icons are at most 256 x 256 pixels."));
  const Outcome<QByteArray> bitmap = encodeWindowsBitmap(image, bits);
  if (!bitmap) return bitmap;
  // Drops the 14-byte bitmap file header, which icons do not carry, so offset 8 below is the
  // height field of the info header.
  QByteArray dib = bitmap->mid(14);
  const int width = image.width();
  const int height = image.height();
  // The icon's height counts the colour rows and the mask rows.
  QByteArray doubled;
  putLe32(doubled, quint32(height * 2));
  dib.replace(8, 4, doubled);

  const QByteArray data = dib + iconMaskRows(image);

  QByteArray out;
  putLe16(out, 0);
  putLe16(out, 1);
  putLe16(out, 1);
  // The size fields are one byte wide, so 256 is written as 0.
  out.append(char(width == 256 ? 0 : width));
  out.append(char(height == 256 ? 0 : height));
  out.append(char(bits == 4 ? 16 : bits == 1 ? 2 : 0));
  out.append('\0');
  putLe16(out, 1);
  putLe16(out, quint32(bits));
  putLe32(out, quint32(data.size()));
  // The image data starts right after the headers: 6 + 16 = 22.
  putLe32(out, 22);
  out.append(data);
  return out;
}

}  // namespace gw::imaging
