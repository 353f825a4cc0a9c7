#pragma once
// BMPtoICO: turns a 32 x 32 uncompressed Windows bitmap file (4, 8, 16 or
// 24 bits per pixel) into a single-image icon file. The icon header comes
// from a fixed 62-byte template; the colour table and the pixel rows are
// copied byte for byte and an all-zero mask is appended, so the icon is
// fully opaque.

#include <QByteArray>
#include <QString>

#include "platform/Failure.h"

namespace gw {

// Byte sizes of the icons BMPtoICO writes, by bits per pixel.
struct IconLayout {
  int bitsPerPixel = 0;
  int colorTableBytes = 0;  // 64 at 4 bits, 1024 at 8 bits, else 0
  int pixelBytes = 0;       // 512, 1024, 2048 or 3072
  int imageSizeField = 0;   // 744, 2216, 2216 or 3240 (offset 14)
  int fileBytes() const { return 22 + imageSizeField; }
};
inline constexpr int kIconMaskBytes = 128;

// The layout of a depth BMPtoICO writes; nullopt-like (bitsPerPixel 0) for
// any other depth.
IconLayout iconLayoutFor(int bitsPerPixel);

// The icon bytes made from the bytes of a bitmap file. Refuses (error 321,
// "Invalid file format") a file that is not an uncompressed bitmap with the
// 40-byte information header at 4, 8, 16 or 24 bits per pixel, or that is
// shorter than its colour table and pixel rows need.
Outcome<QByteArray> iconFromBitmapBytes(const QByteArray& bitmap);

// Replaces iconPath with the icon made from bitmapPath. The icon is written
// beside the target and renamed over it only when complete, so a failure
// leaves an existing icon untouched. A missing bitmap is error 53; an
// unwritable target error 75.
Status BMPtoICO(const QString& bitmapPath, const QString& iconPath);

}  // namespace gw
