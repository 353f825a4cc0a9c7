/*
 * Builds the file front to back in one buffer: an 18-byte header, the colour map for 8 bits only,
 * the pixel rows and a footer. The picture is first converted to the one layout the chosen depth
 * needs, so the row loop merely repacks bytes.
 */
#include "imaging/TgaWriter.h"

#include "imaging/ByteOrder.h"
#include "imaging/ColourReduction.h"

namespace gw::imaging {

Outcome<QByteArray> encodeTga(const QImage& image, int bits) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return Failure::of(err::InvalidPropertyValue);
  // The header stores width and height in 16 bits each.
  if (image.width() > 0xFFFF || image.height() > 0xFFFF)
    return Failure::of(err::InvalidPropertyValue, QStringLiteral("The picture is too large for this format."));
  const bool mapped = bits == 8;
  const QImage pixels = mapped ? toPaletteImage(image, 8) : bits == 32 ? toArgb(image) : toOpaqueRgb(image);

  QByteArray out;
  out.append('\0');                  // no identification field
  out.append(char(mapped ? 1 : 0));  // colour map
  out.append(char(mapped ? 1 : 2));  // colour-mapped or true-colour, uncompressed
  putLe16(out, 0);
  putLe16(out, mapped ? 256 : 0);
  out.append(char(mapped ? 24 : 0));
  putLe16(out, 0);
  putLe16(out, 0);
  putLe16(out, quint32(pixels.width()));
  putLe16(out, quint32(pixels.height()));
  out.append(char(bits));
  out.append(char(bits == 32 ? 8 : bits == 16 ? 1 : 0));  // alpha bits; rows bottom-up
  if (mapped) {
    const QList<QRgb> table = pixels.colorTable();
    // The header has announced 256 entries, so that many are written, blue first.
    for (int i = 0; i < 256; ++i) {
      out.append(char(qBlue(table[i])));
      out.append(char(qGreen(table[i])));
      out.append(char(qRed(table[i])));
    }
  }
  for (int y = pixels.height() - 1; y >= 0; --y) {
    if (mapped) {
      // Only the width is copied, since a QImage line may carry padding up to a 4-byte boundary.
      out.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), pixels.width());
      continue;
    }
    const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      const QRgb c = line[x];
      if (bits == 16) {
        // The top bit is the alpha bit, set for each pixel; pure red gives 0x8000 | 31 << 10 =
        // 0xFC00.
        putLe16(out, 0x8000 | (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3);
        continue;
      }
      out.append(char(qBlue(c)));
      out.append(char(qGreen(c)));
      out.append(char(qRed(c)));
      if (bits == 32) out.append(char(qAlpha(c)));
    }
  }
  putLe32(out, 0);  // no extension area
  putLe32(out, 0);  // no developer area
  out.append("TRUEVISION-XFILE.", 17);
  out.append('\0');
  return out;
}

}  // namespace gw::imaging
