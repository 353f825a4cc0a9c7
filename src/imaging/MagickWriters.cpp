/*
 * Encodes a picture as PNG or CALS by first reducing its colours to what the target depth can
 * hold. The reduced pixels then go to Qt for RGB, to the libspng writer for palette depths, or to
 * Magick++ for CALS.
 */
#include "imaging/MagickWriters.h"

#include <QBuffer>
#include <QImageWriter>

#include "imaging/ColourReduction.h"
#include "imaging/MagickCodec.h"
#include "imaging/PalettePngWriter.h"

namespace gw::imaging {

namespace {

Outcome<QByteArray> withQt(const QImage& image, const char* format, int quality = -1) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // A negative quality leaves Qt's default in force.
  if (quality >= 0) writer.setQuality(quality);
  if (!writer.write(image)) return Failure::of(err::ImagingFirst, writer.errorString());
  return bytes;
}

}  // namespace

Outcome<QByteArray> encodePng(const QImage& image, int bits) {
  if (bits == 24) return withQt(toOpaqueRgb(image), "png");
  if (bits != 1 && bits != 4 && bits != 8) return Failure::of(err::InvalidPropertyValue);
  const QImage pixels = toPaletteImage(image, bits);
  if (pixels.isNull()) return Failure::of(err::InvalidPicture);
  return encodePalettePng(pixels, bits);
}

Outcome<QByteArray> encodeCals(const QImage& image) {
  // Magick++ is handed 32-bit pixels, though the reduction has already left at most two colours in
  // them.
  const QImage pixels = toPaletteImage(image, 1).convertToFormat(QImage::Format_RGB32);
  return encodeWithMagick(pixels, "CALS", MagickEncoding{.bilevel = true});
}

}  // namespace gw::imaging
