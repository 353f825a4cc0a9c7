/*
 * Reads AVIF data held in memory into header facts or a finished QImage. Both entry points start
 * with parsed, which sets up the decoder, parses the boxes and refuses sizes and depths it will
 * not handle; avifHeader stops there, while decodeAvif decodes one frame, converts it to RGB and
 * passes it through pictureOf, greyOf and transformed. The decoder reads straight from the
 * caller's bytes, so they must stay in place until it is freed. Failures from the library go
 * through failureOf.
 */
#include "imaging/heif/AvifDecoder.h"

#include <avif/avif.h>

#include <QThread>
#include <QTransform>
#include <algorithm>
#include <cstring>
#include <memory>

#include "imaging/ImagingLimits.h"

namespace gw::imaging {

namespace {

struct DecoderFree {
  void operator()(avifDecoder* decoder) const { avifDecoderDestroy(decoder); }
};
using OwnedDecoder = std::unique_ptr<avifDecoder, DecoderFree>;

// Threads for one picture: dav1d decodes tiles and rows in parallel.
constexpr int kMostThreads = 4;

// A missing AV1 decoder is told apart from bad data; every other result counts as not an image,
// with the library's own text attached.
Failure failureOf(avifResult result) {
  const int number = result == AVIF_RESULT_NO_CODEC_AVAILABLE ? err::NoCodec : err::NotAnImage;
  return Failure::of(number, QString::fromLatin1(avifResultToString(result)));
}

Outcome<OwnedDecoder> parsed(const QByteArray& data) {
  OwnedDecoder decoder(avifDecoderCreate());
  if (!decoder) return Failure::of(err::OutOfMemory);
  // The clamp keeps at least one thread whatever the system reports and no more than four: 16
  // cores give 4.
  decoder->maxThreads = std::clamp(QThread::idealThreadCount(), 1, kMostThreads);
  decoder->ignoreExif = AVIF_TRUE;
  decoder->ignoreXMP = AVIF_TRUE;
  avifResult result =
      avifDecoderSetIOMemory(decoder.get(), reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
  if (result == AVIF_RESULT_OK) result = avifDecoderParse(decoder.get());
  if (result != AVIF_RESULT_OK) return failureOf(result);
  const avifImage* image = decoder->image;
  // The coded planes and the converted picture are held at once.
  if (!fitsMemoryBudget(image->width, image->height, image->depth > 8 ? 16 : 8) || image->depth < 8 ||
      image->depth > 16)
    return Failure::of(err::NotAnImage);
  return decoder;
}

bool isGrey(const avifImage* image) { return image->yuvFormat == AVIF_PIXEL_FORMAT_YUV400; }

// The converted RGB(A) pixels as a QImage: 8-bit as RGB888 or RGBA8888,
// deeper as RGBA64, or RGBX64 without alpha (16 bits, as the conversion
// gives them).
QImage pictureOf(const avifRGBImage& rgb, bool alpha, bool premultiplied) {
  QImage::Format format = QImage::Format_RGBA64;
  if (rgb.depth == 8)
    format = !alpha          ? QImage::Format_RGB888
             : premultiplied ? QImage::Format_RGBA8888_Premultiplied
                             : QImage::Format_RGBA8888;
  else if (premultiplied)
    format = QImage::Format_RGBA64_Premultiplied;
  else if (!alpha)
    format = QImage::Format_RGBX64;
  QImage picture(int(rgb.width), int(rgb.height), format);
  if (picture.isNull()) return {};
  const int channels = alpha ? 4 : 3;
  for (int y = 0; y < picture.height(); ++y) {
    const uint8_t* row = rgb.pixels + qsizetype(y) * rgb.rowBytes;
    if (rgb.depth == 8 || alpha) {
      // Copied row by row because the two strides may differ: a QImage row is padded to four
      // bytes, so 5 RGB888 pixels take 15 bytes in a 16-byte row.
      std::memcpy(picture.scanLine(y), row, size_t(rgb.width) * size_t(channels) * (rgb.depth == 8 ? 1 : 2));
      continue;
    }
    // Deep samples without alpha come three to a pixel; the picture has a
    // fourth, opaque.
    const quint16* samples = reinterpret_cast<const quint16*>(row);
    QRgba64* line = reinterpret_cast<QRgba64*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x, samples += 3)
      line[x] = QRgba64::fromRgba64(samples[0], samples[1], samples[2], 0xFFFF);
  }
  return picture;
}

// Grey pictures keep one channel (the conversion gives R = G = B).
QImage greyOf(const QImage& picture, bool alpha) {
  // QImage has no grey format with an alpha channel, so such a picture stays RGBA.
  if (alpha) return picture;
  return picture.convertToFormat(picture.depth() == 64 ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8);
}

// 'irot' turns anticlockwise by quarter turns, after which 'imir' mirrors
// (0: top and bottom exchanged, 1: left and right).
QImage transformed(QImage picture, const avifImage* image) {
  // QTransform's positive angles turn clockwise on screen, hence the minus: angle 1 becomes -90
  // degrees, a quarter turn anticlockwise. The turn must come before the mirror, as the two do not
  // commute.
  if ((image->transformFlags & AVIF_TRANSFORM_IROT) && image->irot.angle % 4 != 0)
    picture = picture.transformed(QTransform().rotate(-90.0 * (image->irot.angle % 4)));
  if (image->transformFlags & AVIF_TRANSFORM_IMIR)
    picture = image->imir.mode == 0 ? picture.mirrored(false, true) : picture.mirrored(true, false);
  return picture;
}

}  // namespace

Outcome<HeaderFacts> avifHeader(const QByteArray& data) {
  const Outcome<OwnedDecoder> decoder = parsed(data);
  if (!decoder) return decoder.failure();
  const avifImage* image = (*decoder)->image;
  const int bits = int(image->depth);
  const bool alpha = (*decoder)->alphaPresent;
  // One or three quarter turns exchange the sides, so a stored 4000 x 3000 is reported as 3000 x
  // 4000, the size decodeAvif's picture has; mirroring changes no size.
  const bool turned = (image->transformFlags & AVIF_TRANSFORM_IROT) && image->irot.angle % 2 == 1;
  const qint64 width = turned ? image->height : image->width;
  const qint64 height = turned ? image->width : image->height;
  // A 10-bit colour picture with alpha gives 10 * 3 + 10 = 40, an 8-bit grey one without alpha 8.
  return HeaderFacts{width, height, bits * (isGrey(image) ? 1 : 3) + (alpha ? bits : 0)};
}

Outcome<QImage> decodeAvif(const QByteArray& data) {
  Outcome<OwnedDecoder> decoder = parsed(data);
  if (!decoder) return decoder.failure();
  const avifResult decoded = avifDecoderNextImage(decoder->get());
  if (decoded != AVIF_RESULT_OK) return failureOf(decoded);
  const avifImage* image = (*decoder)->image;
  if (!withinPixelLimit(image->width, image->height)) return Failure::of(err::NotAnImage);
  const bool alpha = image->alphaPlane != nullptr;
  avifRGBImage rgb;
  avifRGBImageSetDefaults(&rgb, image);
  rgb.format = alpha ? AVIF_RGB_FORMAT_RGBA : AVIF_RGB_FORMAT_RGB;
  rgb.depth = image->depth > 8 ? 16 : 8;
  rgb.alphaPremultiplied = image->alphaPremultiplied;
  avifRGBImageAllocatePixels(&rgb);
  if (rgb.pixels == nullptr) return Failure::of(err::OutOfMemory);
  // Frees the pixels on every way out from here; pictureOf has copied them by the time the
  // function returns a picture.
  const std::unique_ptr<avifRGBImage, void (*)(avifRGBImage*)> owned(&rgb, avifRGBImageFreePixels);
  if (const avifResult converted = avifImageYUVToRGB(image, &rgb); converted != AVIF_RESULT_OK)
    return failureOf(converted);
  QImage picture = pictureOf(rgb, alpha, rgb.alphaPremultiplied);
  if (picture.isNull()) return Failure::of(err::OutOfMemory);
  if (isGrey(image)) picture = greyOf(picture, alpha);
  return transformed(std::move(picture), image);
}

}  // namespace gw::imaging
