/*
 * Builds an icon file in memory from pictures keyed by their side. The overload that takes a
 * source checks the sizes and has the pictures made, then passes them to the overload that takes a
 * set. That one encodes all images before it writes the directory, since each entry states the
 * length and offset of its image.
 */
#include "imaging/MultiSizeIcoWriter.h"

#include <algorithm>

#include "imaging/ByteOrder.h"
#include "imaging/IcoWriter.h"
#include "imaging/IconSizes.h"

namespace gw::imaging {

namespace {

constexpr int kPngFromSide = 256;
constexpr int kDirectoryEntryBytes = 16;

}  // namespace

QByteArray iconDib32(const QImage& picture) {
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  const int width = argb.width();
  const int height = argb.height();
  // The mask has one bit per pixel, with rows rounded up to four bytes: a width of 48 needs 6
  // bytes and takes 8.
  const qsizetype maskRow = ((width + 31) / 32) * 4;
  QByteArray dib;
  putLe32(dib, 40);
  putLe32(dib, quint32(width));
  putLe32(dib, quint32(height * 2));  // colour rows and mask rows
  putLe16(dib, 1);
  putLe16(dib, 32);
  putLe32(dib, 0);  // uncompressed
  putLe32(dib, quint32(width * height * 4 + maskRow * height));
  putLe32(dib, 0);
  putLe32(dib, 0);
  putLe32(dib, 0);
  putLe32(dib, 0);
  // A positive height in the header means that the bottom row comes first.
  for (int y = height - 1; y >= 0; --y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      dib.append(char(qBlue(line[x])));
      dib.append(char(qGreen(line[x])));
      dib.append(char(qRed(line[x])));
      dib.append(char(qAlpha(line[x])));
    }
  }
  dib.append(iconMaskRows(argb));
  return dib;
}

Outcome<QByteArray> encodeMultiSizeIco(const QImage& source, const QList<int>& sizes) {
  if (source.isNull()) return Failure::of(err::InvalidPicture);
  // Checked before any picture is made at a size given from outside.
  const std::optional<QList<int>> valid = parseIconSizes(iconSizesText(sizes));
  // The empty set makes the other overload return its failure for bad sizes, so that message
  // exists in one place.
  if (sizes.isEmpty() || !valid) return encodeMultiSizeIco(IconSetPictures{});
  return encodeMultiSizeIco(iconSetPicturesOf(source, *valid));
}

Outcome<QByteArray> encodeMultiSizeIco(const IconSetPictures& pictures) {
  const QList<int> sorted = pictures.keys();  // ascending, each once
  if (sorted.isEmpty() || !parseIconSizes(iconSizesText(sorted)))
    return Failure::of(err::InvalidPropertyValue,
                       QStringLiteral("Icon sizes are 16, 20, 24, 32, 40, 48, 64, 96, 128 or 256."));

  QList<QByteArray> images;
  for (int side : sorted) {
    const QImage picture = pictures.value(side).convertToFormat(QImage::Format_ARGB32);
    // The directory takes the size from the key, so the picture has to match it exactly. A null
    // picture measures 0 by 0 and fails here too.
    if (picture.size() != QSize(side, side)) return Failure::of(err::InvalidPicture);
    if (side >= kPngFromSide) {
      Outcome<QByteArray> png = pngOfPicture(picture);
      if (!png) return png;
      images.append(*png);
    } else {
      images.append(iconDib32(picture));
    }
  }

  QByteArray out;
  putLe16(out, 0);
  putLe16(out, 1);  // icon
  putLe16(out, quint32(sorted.size()));
  // Image data begins after the 6-byte header and the directory: with three images, at 6 + 3 * 16
  // = 54.
  quint32 offset = quint32(6 + kDirectoryEntryBytes * sorted.size());
  for (qsizetype i = 0; i < sorted.size(); ++i) {
    const int side = sorted[i];
    // Width and height have one byte each, and 0 stands for 256.
    out.append(char(side >= 256 ? 0 : side));
    out.append(char(side >= 256 ? 0 : side));
    out.append('\0');  // no palette
    out.append('\0');
    putLe16(out, 1);   // planes
    putLe16(out, 32);  // bits per pixel
    putLe32(out, quint32(images[i].size()));
    putLe32(out, offset);
    offset += quint32(images[i].size());
  }
  // The order must be that of the directory loop, which summed the offsets on that assumption.
  for (const QByteArray& image : images) out.append(image);
  return out;
}

}  // namespace gw::imaging
