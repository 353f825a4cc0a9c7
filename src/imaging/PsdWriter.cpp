/*
 * Writes the file front to back: header, colour table, two empty sections, then raw pixels. The
 * mode derived from bits decides the channel count, depth, table and pixel layout together, so a
 * change to one must be matched in the others.
 */
#include "imaging/PsdWriter.h"

#include "imaging/ByteOrder.h"
#include "imaging/ColourReduction.h"

namespace gw::imaging {

namespace {
// These numbers are written to the file as its colour mode and must keep their values.
enum class PsdMode { Bitmap = 0, Indexed = 2, Rgb = 3 };
}

Outcome<QByteArray> encodePsd(const QImage& image, int bits) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  if (bits != 1 && bits != 8 && bits != 24) return Failure::of(err::InvalidPropertyValue);
  if (image.width() > 30000 || image.height() > 30000)
    return Failure::of(err::InvalidPropertyValue, QStringLiteral("The picture is too large for this format."));
  const PsdMode mode = bits == 1 ? PsdMode::Bitmap : bits == 8 ? PsdMode::Indexed : PsdMode::Rgb;
  const QImage pixels = mode == PsdMode::Rgb ? toOpaqueRgb(image) : toPaletteImage(image, bits);
  const int width = pixels.width();
  const int height = pixels.height();

  QByteArray out("8BPS");
  putBe16(out, 1);
  // Six reserved bytes, which the format wants zero.
  out.append(QByteArray(6, '\0'));
  putBe16(out, mode == PsdMode::Rgb ? 3 : 1);
  putBe32(out, quint32(height));
  putBe32(out, quint32(width));
  putBe16(out, bits == 1 ? 1 : 8);
  putBe16(out, quint32(mode));
  if (mode == PsdMode::Indexed) {
    const QList<QRgb> table = pixels.colorTable();
    // 256 entries of 3 components. The length is fixed while the loops write the table as it is,
    // so this relies on toPaletteImage giving 256 colours at 8 bits.
    putBe32(out, 768);
    for (QRgb colour : table) out.append(char(qRed(colour)));
    for (QRgb colour : table) out.append(char(qGreen(colour)));
    for (QRgb colour : table) out.append(char(qBlue(colour)));
  } else {
    putBe32(out, 0);
  }
  putBe32(out, 0);  // no image resources
  putBe32(out, 0);  // no layers
  putBe16(out, 0);  // raw data
  if (mode == PsdMode::Bitmap) {
    // Rows fill whole bytes: 10 pixels take 17 / 8 = 2.
    const qsizetype rowBytes = (width + 7) / 8;
    for (int y = 0; y < height; ++y) {
      QByteArray row(rowBytes, '\0');
      // A set bit is black here, so palette index 0 is the one that sets it. Pixel 10 goes to byte
      // 1 with mask 0x80 >> 2 = 0x20.
      for (int x = 0; x < width; ++x)
        if (paletteIndex(pixels, x, y) == 0) row[x / 8] = char(quint8(row[x / 8]) | (0x80 >> (x % 8)));
      out.append(row);
    }
  } else if (mode == PsdMode::Indexed) {
    // Takes only width bytes, leaving out the padding QImage may keep at the end of a line.
    for (int y = 0; y < height; ++y) out.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), width);
  } else {
    // Components are stored as whole planes: all rows of red, then green, then blue.
    for (int channel = 0; channel < 3; ++channel)
      for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < width; ++x)
          out.append(char(channel == 0 ? qRed(line[x]) : channel == 1 ? qGreen(line[x]) : qBlue(line[x])));
      }
  }
  return out;
}

}  // namespace gw::imaging
