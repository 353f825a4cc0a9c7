// The editor's save at 4 bits per pixel: a single-image 32 x 32 icon that
// keeps the mask, colours reduced to the standard 16-colour palette.

#include <QFile>

#include "icons/IconFile.h"
#include "platform/SafeReplace.h"
#include "imaging/ColourReduction.h"

namespace gw {

namespace {

constexpr int kSide = 32;
// 16 palette entries of 4 bytes; below, 32 * 32 pixels take 512 bytes at 4 bits each and 128 at 1
// bit each. Rows of 16 and 4 bytes need no padding.
constexpr int kPaletteBytes = 64;
constexpr int kXorBytes = 512;
constexpr int kAndBytes = 128;
constexpr int kImageBytes = 40 + kPaletteBytes + kXorBytes + kAndBytes;  // 744

// Picks the smallest squared RGB distance; the strict comparison keeps the lower index on a tie.
int nearestIndex(QRgb colour) {
  const QList<QRgb>& palette = standardPalette16();
  int best = 0;
  int bestDistance = INT_MAX;
  for (int i = 0; i < palette.size(); ++i) {
    const int dr = qRed(colour) - qRed(palette[i]), dg = qGreen(colour) - qGreen(palette[i]),
              db = qBlue(colour) - qBlue(palette[i]);
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

}  // namespace

// The icon's 16 colours are the imaging component's 4-bit palette.
const QList<QRgb>& standardPalette16() { return imaging::vgaPalette(); }

QByteArray encodeIcon4WithMask(const QImage& color, const QImage& mask) {
  const QImage c = color.convertToFormat(QImage::Format_RGB32);
  const QImage m = mask.convertToFormat(QImage::Format_RGB32);
  // The zero fill matters: fields not set below stay 0, and the pixel loop only ORs bits in. 22 is
  // the 6-byte file header plus one 16-byte directory entry.
  QByteArray bytes(22 + kImageBytes, '\0');
  uchar* out = reinterpret_cast<uchar*>(bytes.data());
  auto put16 = [out](int at, quint16 v) {
    out[at] = v & 0xff;
    out[at + 1] = v >> 8;
  };
  auto put32 = [out](int at, quint32 v) {
    for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 0xff;
  };
  put16(2, 1);
  put16(4, 1);
  out[6] = kSide;
  out[7] = kSide;
  out[8] = 16;
  put16(10, 1);
  put16(12, 4);
  put32(14, kImageBytes);
  put32(18, 22);
  put32(22, 40);
  put32(26, kSide);
  // The header's height counts the XOR and AND rows together, so it is 64 for a 32-pixel icon.
  put32(30, 2 * kSide);
  put16(34, 1);
  put16(36, 4);
  put32(42, kXorBytes + kAndBytes);
  const QList<QRgb>& palette = standardPalette16();
  for (int i = 0; i < palette.size(); ++i) {
    // Entries start at 62 (22 + 40) in blue, green, red order; the fourth byte stays 0.
    out[62 + 4 * i] = qBlue(palette[i]);
    out[62 + 4 * i + 1] = qGreen(palette[i]);
    out[62 + 4 * i + 2] = qRed(palette[i]);
  }
  uchar* xorRows = out + 62 + kPaletteBytes;
  uchar* andRows = xorRows + kXorBytes;
  for (int y = 0; y < kSide; ++y) {
    const int fileRow = kSide - 1 - y;  // bottom row first
    for (int x = 0; x < kSide; ++x) {
      const bool inside = x < c.width() && y < c.height();
      // Pixels beyond a smaller colour image become black; beyond a smaller mask they are opaque.
      const QRgb colour = inside ? c.pixel(x, y) : qRgb(0, 0, 0);
      const bool transparent = x < m.width() && y < m.height() && (m.pixel(x, y) & 0xffffffu) == 0xffffffu;
      const int index = nearestIndex(colour);
      // Two pixels share a byte, the left one in the high half: x = 4 and x = 5 both land in byte
      // 2 of the row.
      xorRows[fileRow * 16 + x / 2] |= (x % 2) ? index : (index << 4);
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
      if (transparent) andRows[fileRow * 4 + x / 8] |= 0x80 >> (x % 8);
    }
  }
  return bytes;
}

Status writeIcon4WithMask(const QImage& color, const QImage& mask, const QString& path) {
  // Only a null colour image is refused; a null mask has width 0, so the icon comes out fully
  // opaque.
  if (color.isNull()) return Failure::of(err::InvalidPicture);
  const QByteArray bytes = encodeIcon4WithMask(color, mask);
  return writeBytesSafely(path, bytes);
}

}  // namespace gw
