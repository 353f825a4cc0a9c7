#include "imaging/QtDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

#include "imaging/ImagingLimits.h"

namespace gw::imaging {

namespace {

int bitsOfFormat(QImage::Format format, int colours) {
  switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 1;
    case QImage::Format_Indexed8: return colours > 0 ? bitsForColourCount(colours) : 8;
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8: return 8;
    case QImage::Format_RGB16:
    case QImage::Format_RGB555:
    case QImage::Format_RGB444:
    case QImage::Format_Grayscale16: return 16;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_A2RGB30_Premultiplied: return 32;
    case QImage::Format_Invalid: return 0;
    default: return 24;
  }
}

}  // namespace

// Asks for the one format's reader: the list of every supported format
// would load every image plugin Qt has (and their libraries) to ask each.
bool qtCanDecode(const char* format) {
  if (format == nullptr) return false;
  QBuffer nothing;
  nothing.open(QIODevice::ReadOnly);
  QImageReader reader(&nothing, QByteArray(format));
  reader.setAutoDetectImageFormat(false);
  (void)reader.canRead();
  return reader.error() != QImageReader::UnsupportedFormatError;
}

int bitsOfDecoded(const QImage& image) { return bitsOfFormat(image.format(), int(image.colorCount())); }

Outcome<HeaderFacts> probeWithQt(QIODevice& device, const char* format) {
  device.seek(0);
  QImageReader reader(&device, QByteArray(format));
  reader.setAutoDetectImageFormat(false);
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (!size.isValid()) return Failure::of(err::NotAnImage);
  return HeaderFacts{size.width(), size.height(), bitsOfFormat(reader.imageFormat(), 0)};
}

Outcome<QImage> decodeWithQt(QIODevice& device, const char* format) {
  device.seek(0);
  QImageReader reader(&device, QByteArray(format));
  reader.setAutoDetectImageFormat(false);
  const QSize size = reader.size();
  if (size.isValid() && !withinPixelLimit(size.width(), size.height())) return Failure::of(err::NotAnImage);
  device.seek(0);
  QImageReader decoding(&device, QByteArray(format));
  decoding.setAutoDetectImageFormat(false);
  // The stored rows: the caller turns the picture upright, the same way for
  // every format and decoder.
  decoding.setAutoTransform(false);
  // An Apple icon lists its sizes in any order: the largest is the picture.
  // Its reader tells no sizes beforehand, and its pictures are small.
  if (qstrcmp(format, "icns") == 0) {
    QImage largest;
    constexpr int kMostPictures = 64;  // more sizes than the format has, so a file cannot repeat one without end
    for (int i = 0; i < std::min(decoding.imageCount(), kMostPictures) && decoding.jumpToImage(i); ++i) {
      QImage candidate = decoding.read();
      if (qint64(candidate.width()) * candidate.height() > qint64(largest.width()) * largest.height())
        largest = std::move(candidate);
    }
    if (largest.isNull()) return Failure::of(err::NotAnImage);
    return largest;
  }
  QImage image = decoding.read();
  if (image.isNull()) return Failure::of(err::NotAnImage);
  return image;
}

}  // namespace gw::imaging
