/*
 * Decodes one icon image, a PNG stream or a bitmap with its header, into colour pixels and a
 * one-bit mask in which 1 means transparent. Both ways start with peekIconImage, which returns a
 * width of 0 for what it refuses and whose limits on size and depth the decoders rely on. In a
 * bitmap, one offset moves past the header, bit-field masks and colour table to the pixel rows,
 * and each part is checked to lie inside the data before it is read. scaledTo32 works on the
 * decoded result.
 */
#include "icons/IconDib.h"

#include <QBuffer>
#include <QImageReader>
#include <cstring>

namespace gw {

namespace {

constexpr int kInfoHeaderMinimum = 40;
constexpr uchar kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

Failure malformed(const char* what) {
  return Failure::of(err::InvalidFileFormat, QStringLiteral("Invalid file format (%1)").arg(QLatin1String(what)));
}

bool isPng(const ByteReader& image) { return image.has(0, 8) && std::memcmp(kPngSignature, image.at(0), 8) == 0; }

quint32 bigEndian32(const ByteReader& in, qint64 at) {
  return (quint32(in.u8(at)) << 24) | (quint32(in.u8(at + 1)) << 16) | (quint32(in.u8(at + 2)) << 8) | in.u8(at + 3);
}

QImage monoImage(int width, int height) {
  // The new image's pixels are undefined, so each caller has to set all of them.
  QImage mask(width, height, QImage::Format_Mono);
  mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  return mask;
}

// Bytes a row of that many pixels at that depth takes, padded to 4 bytes.
qint64 strideOf(qint64 width, int bits) { return ((width * bits + 31) / 32) * 4; }

// A 16- or 32-bit channel given by a bit mask, scaled to 8 bits.
struct Channel {
  quint32 mask = 0;
  int shift = 0;
  int bits = 0;
  // For 0x07e0 the five low zeros give shift 5 and the six set bits give bits 6. A zero mask must
  // return early, as the first loop would find no set bit to stop at; the channel then reads as 0.
  explicit Channel(quint32 m) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (bits < 32 - shift && ((m >> (shift + bits)) & 1)) ++bits;
  }
  int of(quint32 pixel) const {
    if (!bits) return 0;
    const quint32 v = (pixel & mask) >> shift;
    const quint32 top = (bits >= 32) ? 0xffffffffu : ((1u << bits) - 1);
    // Adding top / 2 rounds to the nearest value: 16 of a 5-bit channel gives (16 * 255 + 15) / 31
    // = 132, and 31 gives 255. The product needs 64 bits when the mask is wide.
    return int((quint64(v) * 255 + top / 2) / top);
  }
};

Outcome<IconImage> decodePng(const ByteReader& image) {
  // The size is taken from the PNG header first, so an image over the limit is refused before the
  // decoder makes room for its pixels.
  const IconEntryInfo info = peekIconImage(image);
  if (info.width <= 0) return malformed("PNG icon image too large or damaged");
  // The stream is read in place, with its whole 64-bit length (the entry
  // runs to the end of a file that may exceed 2 GB), and by the PNG reader
  // only.
  QByteArray stream = QByteArray::fromRawData(reinterpret_cast<const char*>(image.at(0)), image.size());
  QBuffer buffer(&stream);
  if (!buffer.open(QIODevice::ReadOnly)) return malformed("damaged PNG icon image");
  QImageReader reader(&buffer, "png");
  reader.setAutoDetectImageFormat(false);
  const QImage decoded = reader.read();
  if (decoded.isNull()) return malformed("damaged PNG icon image");
  IconImage icon;
  icon.color = decoded.convertToFormat(QImage::Format_ARGB32);
  icon.bitsPerPixel = 32;
  icon.mask = monoImage(icon.color.width(), icon.color.height());
  for (int y = 0; y < icon.color.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(icon.color.constScanLine(y));
    // Alpha 127 counts as transparent, 128 as opaque.
    for (int x = 0; x < icon.color.width(); ++x) icon.mask.setPixel(x, y, qAlpha(row[x]) < 128 ? 1 : 0);
  }
  return icon;
}

}  // namespace

QImage opaqueMask(int width, int height) {
  QImage mask = monoImage(width, height);
  mask.fill(0);
  return mask;
}

IconEntryInfo peekIconImage(const ByteReader& image) {
  IconEntryInfo info;
  if (isPng(image)) {
    // IHDR: width and height big-endian at 16 and 20.
    const quint32 w = bigEndian32(image, 16), h = bigEndian32(image, 20);
    // Compared while still unsigned: a value above the int range would turn negative in the casts
    // below.
    if (w == 0 || h == 0 || w > kMaxIconSide || h > kMaxIconSide) return {};
    info.width = int(w);
    info.height = int(h);
    info.bitsPerPixel = 32;
    info.png = true;
    return info;
  }
  const quint32 headerSize = image.u32(0);
  if (headerSize < kInfoHeaderMinimum || !image.has(0, headerSize)) return {};
  const qint32 w = image.i32(4), h2 = image.i32(8);
  const int bits = image.u16(14);
  // A negative height, which marks a bitmap stored from the top down, is refused, so the decoder
  // can take the rows as running from the bottom up.
  if (w <= 0 || h2 <= 0 || w > kMaxIconSide || h2 / 2 > kMaxIconSide) return {};
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return {};
  info.width = w;
  // The height counts the XOR and the AND rows; a header that counts only
  // the XOR rows (seen in some files) is taken as it is.
  info.height = h2 / 2 > 0 ? h2 / 2 : h2;
  info.bitsPerPixel = bits;
  return info;
}

Outcome<IconImage> decodeIconImage(const ByteReader& image) {
  if (isPng(image)) return decodePng(image);
  const IconEntryInfo info = peekIconImage(image);
  if (info.width <= 0) return malformed("not an icon image");
  const int width = info.width, height = info.height, bits = info.bitsPerPixel;
  const quint32 headerSize = image.u32(0);
  const quint32 compression = image.u32(16);
  qint64 at = headerSize;

  // The layout when the file gives no masks: five bits per colour at 16 bits, eight at 32 bits
  // with alpha in the top byte. Bit fields replace the three colours only; alpha keeps its
  // default.
  Channel red(0x7c00), green(0x03e0), blue(0x001f), alpha(0);
  if (bits == 32) red = Channel(0xff0000), green = Channel(0xff00), blue = Channel(0xff), alpha = Channel(0xff000000);
  if (compression == 3 && (bits == 16 || bits == 32)) {
    // Bit fields: three masks after a 40-byte header, inside a longer one.
    const qint64 masksAt = headerSize == kInfoHeaderMinimum ? at : 40;
    if (!image.has(masksAt, 12)) return malformed("icon image bit fields missing");
    red = Channel(image.u32(masksAt));
    green = Channel(image.u32(masksAt + 4));
    blue = Channel(image.u32(masksAt + 8));
    // Only after a 40-byte header are the masks extra data to step over; in a longer one they are
    // part of headerSize already.
    if (headerSize == kInfoHeaderMinimum) at += 12;
  } else if (compression != 0) {
    return malformed("compressed icon image");
  }

  QList<QRgb> palette;
  if (bits <= 8) {
    const quint32 maximum = 1u << bits;
    quint32 used = image.u32(32);
    // A count of 0 means a full table. A 4-bit image with a count of 10 has 40 bytes of colours
    // here, and the pixel rows start right after them.
    if (used == 0 || used > maximum) used = maximum;
    if (!image.has(at, qint64(used) * 4)) return malformed("icon colour table past the end");
    for (quint32 i = 0; i < used; ++i)
      palette.append(qRgb(image.u8(at + 4 * i + 2), image.u8(at + 4 * i + 1), image.u8(at + 4 * i)));
    // Filled up with black, so that every index a pixel can hold has an entry even when the file's
    // table is short.
    palette.resize(maximum, qRgb(0, 0, 0));
    at += qint64(used) * 4;
  }

  // For 20 pixels at 4 bits: 80 bits, (80 + 31) / 32 = 3 words, 12 bytes. The mask row of 20 bits
  // takes 4 bytes.
  const qint64 xorStride = strideOf(width, bits);
  const qint64 andStride = strideOf(width, 1);
  if (!image.has(at, xorStride * height)) return malformed("icon pixel rows past the end");
  const qint64 andAt = at + xorStride * height;
  // A 32-bit image may come without its AND rows; it then has alpha only.
  const bool hasMask = image.has(andAt, andStride * height);
  if (!hasMask && bits != 32) return malformed("icon mask past the end");

  IconImage icon;
  icon.bitsPerPixel = bits;
  icon.color = QImage(width, height, bits == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    // The file's last row is the top one: at height 32, y = 0 reads stored row 31.
    const uchar* row = image.at(at + xorStride * (height - 1 - y));
    QRgb* out = reinterpret_cast<QRgb*>(icon.color.scanLine(y));
    for (int x = 0; x < width; ++x) {
      switch (bits) {
        // The leftmost pixel is in the highest bit: x = 10 is in byte 1, shifted down by 5.
        case 1: out[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
        case 4: out[x] = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xf]; break;
        case 8: out[x] = palette[row[x]]; break;
        case 16: {
          const quint32 p = row[2 * x] | (row[2 * x + 1] << 8);
          out[x] = qRgb(red.of(p), green.of(p), blue.of(p));
          break;
        }
        case 24: out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
        default: {
          const quint32 p = quint32(row[4 * x]) | (quint32(row[4 * x + 1]) << 8) | (quint32(row[4 * x + 2]) << 16) |
                            (quint32(row[4 * x + 3]) << 24);
          const int a = alpha.of(p);
          anyAlpha = anyAlpha || a != 0;
          out[x] = qRgba(red.of(p), green.of(p), blue.of(p), a);
        }
      }
    }
  }
  icon.mask = hasMask ? monoImage(width, height) : opaqueMask(width, height);
  if (hasMask) {
    // Format_Mono has the leftmost pixel in the highest bit as the file does, so rows are copied
    // without conversion. Only the bytes with pixels are taken: 3 for a width of 20, without the
    // padding byte.
    const qint64 bytesPerRow = (width + 7) / 8;
    for (int y = 0; y < height; ++y) {
      const uchar* row = image.at(andAt + andStride * (height - 1 - y));
      std::copy(row, row + bytesPerRow, icon.mask.scanLine(y));
    }
  }
  if (bits == 32) {
    if (!anyAlpha) {
      // An all-zero alpha channel means the image relies on its mask.
      icon.color = icon.color.convertToFormat(QImage::Format_RGB32);
    } else if (!hasMask) {
      // Colour has real alpha but there are no AND rows, so the mask is made from alpha with the
      // same limit of 128 as for PNG images.
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) icon.mask.setPixel(x, y, qAlpha(icon.color.pixel(x, y)) < 128 ? 1 : 0);
    }
  }
  return icon;
}

IconImage scaledTo32(const IconImage& icon) {
  constexpr int kSide = 32;
  if (icon.color.width() == kSide && icon.color.height() == kSide) return icon;
  // A 16 x 16 icon grows by plain doubling and keeps its hard edges; 24 x 24 does not divide 32
  // and is smoothed, as is anything larger. The sides are divisors here, so the icon must not be
  // empty.
  const bool wholeEnlargement = icon.color.width() < kSide && icon.color.height() < kSide &&
                                kSide % icon.color.width() == 0 && kSide % icon.color.height() == 0;
  const Qt::TransformationMode mode = wholeEnlargement ? Qt::FastTransformation : Qt::SmoothTransformation;
  // Colour and transparency are scaled as one image, so they stay in step; the new mask is then
  // read back from the scaled alpha.
  const QImage argb = iconToArgb(icon).scaled(kSide, kSide, Qt::IgnoreAspectRatio, mode);
  const bool keepAlpha = icon.color.hasAlphaChannel();
  IconImage result;
  result.bitsPerPixel = icon.bitsPerPixel;
  result.color = QImage(kSide, kSide, keepAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  result.mask = monoImage(kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const QRgb p = argb.pixel(x, y);
      const bool transparent = qAlpha(p) < 128;
      result.mask.setPixel(x, y, transparent ? 1 : 0);
      // Without an alpha channel, the partial alpha that smoothing makes is reduced to all or
      // nothing. Transparent pixels become black, which leaves the background unchanged when the
      // colours are combined with it by XOR.
      if (keepAlpha)
        result.color.setPixel(x, y, p);
      else
        result.color.setPixel(x, y, transparent ? qRgb(0, 0, 0) : (p | 0xff000000u));
    }
  }
  return result;
}

}  // namespace gw
