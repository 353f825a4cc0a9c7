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
  // Format_ARGB32 and Format_RGB32 are B, G, R, A (X) in memory on
  // little-endian machines, which the library imports as they are.
  const QImage pixels = bits == 32 ? toArgb(image) : toOpaqueRgb(image);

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
  // Lossy pictures are imported straight into the encoder's YUV planes, as
  // cwebp does (the same conversion, without an ARGB copy between).
  picture.use_argb = compression == WebpCompression::Lossless ? 1 : 0;
  picture.width = pixels.width();
  picture.height = pixels.height();
  std::unique_ptr<WebPPicture, decltype(&WebPPictureFree)> ownedPicture(&picture, &WebPPictureFree);
  const int stride = int(pixels.bytesPerLine());
  const bool imported = bits == 32 ? WebPPictureImportBGRA(&picture, pixels.constBits(), stride)
                                   : WebPPictureImportBGRX(&picture, pixels.constBits(), stride);
  if (!imported) return Failure::of(err::ImagingFirst, QStringLiteral("WebP: out of memory"));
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
