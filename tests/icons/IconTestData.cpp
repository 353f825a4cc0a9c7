/*
 * Builds bitmap files, icon files and their images in memory, byte by byte, so that tests know
 * exactly what a reader is given. A picture from patternImage goes through iconDib or pngBytes,
 * and iconFile puts the results behind one directory. expectedArgb turns the same picture into
 * what a reader should return. It and iconDib both take alpha below 128 as clear, so that limit
 * has to change in both together. Numbers are stored low byte first through put16 and put32, which
 * write in place into a buffer already long enough.
 */
#include "IconTestData.h"

#include <QBuffer>
#include <QHash>

namespace gw::test {

void put16(QByteArray& bytes, qsizetype at, quint16 value) {
  bytes[at] = char(value & 0xff);
  bytes[at + 1] = char(value >> 8);
}

void put32(QByteArray& bytes, qsizetype at, quint32 value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

QByteArray bitmapFile(const BitmapShape& shape) {
  // Four bytes per colour: 16, 256 or 2 entries. Other depths get no table.
  const int table = shape.bits == 4 ? 64 : shape.bits == 8 ? 1024 : shape.bits == 1 ? 8 : 0;
  // Rows are padded to 4 bytes: 5 pixels at 24 bits need 15 bytes and take 16.
  const int stride = ((shape.width * shape.bits + 31) / 32) * 4;
  // A negative height marks rows stored top down; the header keeps the sign, the size must not.
  const int pixels = stride * std::abs(shape.height);
  const int offset = 54 + table + shape.gapBeforePixels;
  QByteArray bytes(offset + pixels, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(bytes, 2, bytes.size());
  put32(bytes, 10, offset);
  put32(bytes, 14, 40);
  put32(bytes, 18, shape.width);
  put32(bytes, 22, quint32(shape.height));
  put16(bytes, 26, 1);
  put16(bytes, 28, shape.bits);
  put32(bytes, 30, shape.compression);
  for (int i = 0; i < table; ++i) bytes[54 + i] = char((i * 5 + 1) & 0xff);
  // The filler differs from zero, so pixels read from right after the table, not from the stored
  // offset, come out wrong.
  for (int i = 0; i < shape.gapBeforePixels; ++i) bytes[54 + table + i] = char(0xee);
  for (int i = 0; i < pixels; ++i) bytes[offset + i] = char((i * 3 + 7) & 0xff);
  return bytes;
}

QImage patternImage(int width, int height, int colours, bool withTransparency) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // k stays below colours - 1, which leaves one palette entry for black. The max avoids a
      // division by zero when colours is 1.
      const int k = (x * 7 + y * 3) % std::max(1, colours - 1);
      // Distinct, non-black colours that survive 5-5-5 rounding.
      const QRgb c = qRgb(8 * ((k * 37 + 11) % 32), 8 * ((k * 13 + 5) % 32), 8 * ((k * 29 + 17) % 32) | 8);
      const bool clear = withTransparency && (x + y) % 5 == 0;
      image.setPixel(x, y, clear ? qRgba(0, 0, 0, 0) : c);
    }
  }
  return image;
}

QByteArray iconDib(const QImage& source, int bits) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int w = image.width(), h = image.height();
  QList<QRgb> palette;
  QHash<QRgb, int> indexOf;
  if (bits <= 8) {
    // Black is entry 0 from the start because clear pixels are stored as black.
    palette.append(qRgb(0, 0, 0));
    indexOf.insert(qRgb(0, 0, 0), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const QRgb c = qAlpha(image.pixel(x, y)) < 128 ? qRgb(0, 0, 0) : (image.pixel(x, y) | 0xff000000u);
        if (!indexOf.contains(c)) {
          indexOf.insert(c, int(palette.size()));
          palette.append(c);
        }
      }
    // More colours than the depth allows would be cut off by the resize below.
    Q_ASSERT(palette.size() <= (1 << bits));
    // The header's colour count stays 0, which means a full table, so the table is filled up to
    // it.
    palette.resize(1 << bits, qRgb(0, 0, 0));
  }
  const int xorStride = ((w * bits + 31) / 32) * 4;
  // The mask has one bit per pixel, also padded: 48 pixels take 8 bytes, not 6.
  const int andStride = ((w + 31) / 32) * 4;
  QByteArray dib(40 + palette.size() * 4 + (xorStride + andStride) * h, '\0');
  put32(dib, 0, 40);
  put32(dib, 4, w);
  // Twice the height, since the colour rows and the mask rows are counted together.
  put32(dib, 8, 2 * h);
  put16(dib, 12, 1);
  put16(dib, 14, bits);
  for (int i = 0; i < palette.size(); ++i) {
    dib[40 + 4 * i] = char(qBlue(palette[i]));
    dib[40 + 4 * i + 1] = char(qGreen(palette[i]));
    dib[40 + 4 * i + 2] = char(qRed(palette[i]));
  }
  const qsizetype xorAt = 40 + palette.size() * 4;
  const qsizetype andAt = xorAt + xorStride * h;
  for (int y = 0; y < h; ++y) {
    // Rows are stored bottom up.
    const int row = h - 1 - y;
    for (int x = 0; x < w; ++x) {
      const QRgb p = image.pixel(x, y);
      const bool clear = qAlpha(p) < 128;
      // Clear pixels become black so that they do not invert the background; at 32 bits the pixel
      // keeps its own colour and alpha.
      const QRgb c = clear && bits != 32 ? qRgb(0, 0, 0) : p;
      char* out = dib.data() + xorAt + qsizetype(row) * xorStride;
      switch (bits) {
        // The leftmost pixel takes the highest bits, and OR works because the buffer starts
        // zeroed. The lookup forces alpha to opaque as the palette keys do; otherwise a half-clear
        // colour would not be found and would turn into entry 0.
        case 1: out[x / 8] = char(out[x / 8] | (indexOf.value(c | 0xff000000u) << (7 - x % 8))); break;
        case 4: out[x / 2] = char(out[x / 2] | (indexOf.value(c | 0xff000000u) << (x % 2 ? 0 : 4))); break;
        case 8: out[x] = char(indexOf.value(c | 0xff000000u)); break;
        case 16: {
          // Five bits per channel, red highest: (88, 40, 136) becomes 11, 5 and 17, stored as
          // 0x2cb1.
          const quint16 v = quint16(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3));
          out[2 * x] = char(v & 0xff);
          out[2 * x + 1] = char(v >> 8);
          break;
        }
        case 24:
          out[3 * x] = char(qBlue(c));
          out[3 * x + 1] = char(qGreen(c));
          out[3 * x + 2] = char(qRed(c));
          break;
        default:
          out[4 * x] = char(qBlue(c));
          out[4 * x + 1] = char(qGreen(c));
          out[4 * x + 2] = char(qRed(c));
          out[4 * x + 3] = char(qAlpha(c));
      }
      if (clear) {
        char* mask = dib.data() + andAt + qsizetype(row) * andStride;
        // Pixel 10 sets 0x20 in byte 1.
        mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
      }
    }
  }
  return dib;
}

QByteArray pngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
  return bytes;
}

QByteArray iconFile(const QList<QByteArray>& images) {
  QByteArray bytes(6 + 16 * images.size(), '\0');
  put16(bytes, 2, 1);
  put16(bytes, 4, quint16(images.size()));
  for (int i = 0; i < images.size(); ++i) {
    const QByteArray& image = images[i];
    const bool png = image.startsWith("\x89PNG");
    int w = 0, h = 0, bits = 32;
    if (png) {
      // PNG sizes are stored high byte first, at 16 and 20; the low two bytes are enough here.
      w = (uchar(image[18]) << 8) | uchar(image[19]);
      h = (uchar(image[22]) << 8) | uchar(image[23]);
    } else {
      w = uchar(image[4]) | (uchar(image[5]) << 8);
      // Halved, because the bitmap header counts the mask rows too.
      h = (uchar(image[8]) | (uchar(image[9]) << 8)) / 2;
      bits = uchar(image[14]);
    }
    const qsizetype entry = 6 + 16 * i;
    // A byte cannot hold 256, so the directory writes it as 0.
    bytes[entry] = char(w >= 256 ? 0 : w);
    bytes[entry + 1] = char(h >= 256 ? 0 : h);
    bytes[entry + 2] = char(bits < 8 ? (1 << bits) : 0);
    put16(bytes, entry + 4, 1);
    put16(bytes, entry + 6, bits);
    put32(bytes, entry + 8, image.size());
    // Taken before the image is appended, so the current length is where it will start: 38 for the
    // first of two.
    put32(bytes, entry + 12, bytes.size());
    bytes += image;
  }
  return bytes;
}

QImage expectedArgb(const QImage& image) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      out.setPixel(x, y, qAlpha(out.pixel(x, y)) < 128 ? 0u : (out.pixel(x, y) | 0xff000000u));
  return out;
}

}  // namespace gw::test
