#include "icons/BmpToIco.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

#include "icons/resources/ByteReader.h"
#include "platform/SafeReplace.h"

namespace gw {

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr int kColorTableOffset = kFileHeaderBytes + kInfoHeaderBytes;  // 54
constexpr int kIconHeaderBytes = 62;

Failure notTaken(const char* why) {
  return Failure::of(
      err::InvalidFileFormat,
      QStringLiteral("Invalid file format (the bitmap cannot be made into an icon: %1)").arg(QLatin1String(why)));
}

}  // namespace

IconLayout iconLayoutFor(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 4: return {4, 64, 512, 744};
    case 8: return {8, 1024, 1024, 2216};
    case 16: return {16, 0, 2048, 2216};
    case 24: return {24, 0, 3072, 3240};
    default: return {};
  }
}

Outcome<QByteArray> iconFromBitmapBytes(const QByteArray& bitmap) {
  const ByteReader in(bitmap);
  if (in.size() < kColorTableOffset || in.u8(0) != 'B' || in.u8(1) != 'M') return notTaken("not a bitmap");
  if (in.u32(14) != kInfoHeaderBytes) return notTaken("not a 40-byte information header");
  const IconLayout layout = iconLayoutFor(in.u16(28));
  if (layout.bitsPerPixel == 0) return notTaken("not 4, 8, 16 or 24 bits per pixel");
  if (in.u32(30) != 0) return notTaken("compressed");
  // The pixel rows are taken as 32 rows of 32 pixels: another size would
  // give a garbled icon.
  if (in.i32(18) != 32 || (in.i32(22) != 32 && in.i32(22) != -32)) return notTaken("not 32 x 32 pixels");
  if (in.i32(22) < 0) return notTaken("rows stored top row first");
  const qint64 pixelOffset = in.u32(10);
  if (!in.has(kColorTableOffset, layout.colorTableBytes) || !in.has(pixelOffset, layout.pixelBytes))
    return notTaken("shorter than its pixel rows");

  QByteArray icon(layout.fileBytes(), '\0');
  uchar* out = reinterpret_cast<uchar*>(icon.data());
  auto put16 = [out](int at, quint16 value) {
    out[at] = value & 0xff;
    out[at + 1] = value >> 8;
  };
  auto put32 = [out](int at, quint32 value) {
    for (int i = 0; i < 4; ++i) out[at + i] = (value >> (8 * i)) & 0xff;
  };
  // The fixed template: one 32 x 32 image whose directory entry leaves the
  // colour count, planes and bits at 0.
  put16(2, 1);
  put16(4, 1);
  out[6] = 32;
  out[7] = 32;
  put32(14, layout.imageSizeField);
  put32(18, 22);
  put32(22, kInfoHeaderBytes);
  put32(26, 32);
  put32(30, 64);
  put16(34, 1);
  put16(36, layout.bitsPerPixel);
  std::memcpy(out + kIconHeaderBytes, in.at(kColorTableOffset), layout.colorTableBytes);
  std::memcpy(out + kIconHeaderBytes + layout.colorTableBytes, in.at(pixelOffset), layout.pixelBytes);
  // The mask after the rows stays all zero: every pixel opaque.
  return icon;
}

Status BMPtoICO(const QString& bitmapPath, const QString& iconPath) {
  QFile file(bitmapPath);
  const QFileInfo info(bitmapPath);
  if (!info.exists()) return Failure::of(err::FileNotFound);
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) return Failure::of(err::PathFileAccess);
  // Nothing beyond the largest colour table and rows is needed; a bitmap
  // whose offset points further is refused by the check above.
  const QByteArray bitmap = file.read(1 << 20);
  file.close();
  Outcome<QByteArray> icon = iconFromBitmapBytes(bitmap);
  if (!icon) return icon.failure();
  return writeBytesSafely(iconPath, *icon);
}

}  // namespace gw
