#include "imaging/WebpWriter.h"

#include <webp/encode.h>

#include <memory>

#include "imaging/ColourReduction.h"
#include "imaging/JpegQuality.h"

namespace gw::imaging {

namespace {

constexpr int kLargestSide = WEBP_MAX_DIMENSION;

}  // namespace

Outcome<QByteArray> encodeWebp(const QImage& image, int bits, WebpCompression compression, int quality) {
  if (bits != 24 && bits != 32) return Failure::of(err::InvalidPropertyValue);
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  if (image.width() > kLargestSide || image.height() > kLargestSide)
    return Failure::of(err::InvalidPropertyValue, QStringLiteral("WebP pictures are at most 16,383 pixels a side."));
  const QImage pixels = bits == 32 ? toArgb(image) : toOpaqueRgb(image).convertToFormat(QImage::Format_ARGB32);

  WebPConfig config;
  if (!WebPConfigInit(&config)) return Failure::of(err::ImagingFirst, QStringLiteral("WebP: library mismatch"));
  if (compression == WebpCompression::Lossless) {
    config.lossless = 1;
    config.exact = 1;
    config.quality = 75;  // effort, not fidelity, in lossless mode
  } else {
    config.quality = float(jpegQualityOfFactor(quality));
  }
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) return Failure::of(err::ImagingFirst, QStringLiteral("WebP: library mismatch"));
  picture.use_argb = 1;
  picture.width = pixels.width();
  picture.height = pixels.height();
  std::unique_ptr<WebPPicture, decltype(&WebPPictureFree)> ownedPicture(&picture, &WebPPictureFree);
  // Format_ARGB32 is B, G, R, A in memory on little-endian machines.
  if (!WebPPictureImportBGRA(&picture, pixels.constBits(), int(pixels.bytesPerLine())))
    return Failure::of(err::ImagingFirst, QStringLiteral("WebP: out of memory"));
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  std::unique_ptr<WebPMemoryWriter, decltype(&WebPMemoryWriterClear)> ownedWriter(&writer, &WebPMemoryWriterClear);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  if (!WebPEncode(&config, &picture))
    return Failure::of(err::ImagingFirst, QStringLiteral("WebP: encoding failed (%1)").arg(int(picture.error_code)));
  return QByteArray(reinterpret_cast<const char*>(writer.mem), qsizetype(writer.size));
}

}  // namespace gw::imaging
