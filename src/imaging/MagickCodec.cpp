#include "imaging/MagickCodec.h"

#include <Magick++.h>

#include <climits>

#include "imaging/ImagingLimits.h"
#include "imaging/MagickPolicy.h"

namespace gw::imaging {

namespace {

// Magick++ failures onto the program's numbers: a refused coder or a
// missing delegate is "no codec", everything else about the data (corrupt,
// truncated, beyond the resource limits) is "not decodable".
Failure failureOf(const Magick::Exception& exception) {
  if (dynamic_cast<const Magick::ErrorPolicy*>(&exception) || dynamic_cast<const Magick::ErrorMissingDelegate*>(&exception) ||
      dynamic_cast<const Magick::ErrorModule*>(&exception))
    return Failure::of(err::NoCodec);
  return Failure::of(err::NotAnImage);
}

void readFirstFrame(Magick::Image& image, const QByteArray& data, const char* coder, bool pingOnly) {
  image.quiet(false);
  image.subImage(0);
  image.subRange(1);
  image.magick(coder);
  const Magick::Blob blob(data.constData(), size_t(data.size()));
  if (pingOnly) image.ping(blob);
  else image.read(blob);
}

HeaderFacts factsOf(const Magick::Image& image) {
  const MagickCore::Image* core = image.constImage();
  HeaderFacts facts{qint64(core->columns), qint64(core->rows), 0};
  const int depth = int(core->depth);
  if (core->storage_class == MagickCore::PseudoClass && core->colors > 0 && core->colors <= 256)
    facts.bitsPerPixel = bitsForColourCount(qint64(core->colors));
  else if (core->colorspace == MagickCore::GRAYColorspace)
    facts.bitsPerPixel = depth <= 1 ? 1 : (depth <= 8 ? 8 : 16) * (core->matte ? 2 : 1);
  else
    facts.bitsPerPixel = (depth <= 8 ? 8 : 16) * (core->matte ? 4 : 3);
  return facts;
}

// Magick++ aborts, rather than throws, when it is handed a picture beyond
// the width, height or area limit in force (a system policy may set them
// below ours), so a writer checks the size against them first.
bool withinMagickSizeLimits(qint64 width, qint64 height) {
  using MagickCore::GetMagickResourceLimit;
  const auto limit = [](MagickCore::ResourceType type) { return qint64(qMin<quint64>(GetMagickResourceLimit(type), quint64(LLONG_MAX))); };
  return width <= limit(MagickCore::WidthResource) && height <= limit(MagickCore::HeightResource) &&
         width * height <= limit(MagickCore::AreaResource);
}

}  // namespace

bool magickCanUse(const char* coder) {
  return coder != nullptr && magickUsable() && allowedMagickCoders().contains(QLatin1String(coder));
}

Outcome<HeaderFacts> pingWithMagick(const QByteArray& data, const char* coder) {
  if (!magickCanUse(coder)) return Failure::of(err::NoCodec);
  Magick::Image image;
  try {
    readFirstFrame(image, data, coder, true);
  } catch (const Magick::WarningCorruptImage&) {
    return Failure::of(err::NotAnImage);
  } catch (const Magick::Warning&) {
    // A warning leaves the header read.
  } catch (const Magick::Exception& exception) {
    return failureOf(exception);
  }
  if (image.columns() == 0 || image.rows() == 0) return Failure::of(err::NotAnImage);
  return factsOf(image);
}

Outcome<QImage> decodeWithMagick(const QByteArray& data, const char* coder) {
  const Outcome<HeaderFacts> header = pingWithMagick(data, coder);
  if (!header) return header.failure();
  if (!withinPixelLimit(header->width, header->height)) return Failure::of(err::NotAnImage);

  Magick::Image image;
  try {
    readFirstFrame(image, data, coder, false);
  } catch (const Magick::WarningCorruptImage&) {
    return Failure::of(err::NotAnImage);
  } catch (const Magick::Warning&) {
  } catch (const Magick::Exception& exception) {
    return failureOf(exception);
  }
  // Some coders (TGA, TIFF) leave the rows in file order and only record
  // the orientation: turn the picture upright.
  try {
    const Magick::OrientationType orientation = image.orientation();
    if (orientation != Magick::UndefinedOrientation && orientation != Magick::TopLeftOrientation) image.autoOrient();
  } catch (const Magick::Exception& exception) {
    return failureOf(exception);
  }
  const qint64 width = qint64(image.columns());
  const qint64 height = qint64(image.rows());
  if (!withinPixelLimit(width, height)) return Failure::of(err::NotAnImage);

  const bool alpha = image.matte();
  QImage result(int(width), int(height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (result.isNull()) return Failure::of(err::NotAnImage);
  try {
    image.colorSpace(Magick::sRGBColorspace);
    for (int y = 0; y < result.height(); ++y)
      image.write(0, ssize_t(y), size_t(width), 1, "BGRA", Magick::CharPixel, result.scanLine(y));
  } catch (const Magick::Exception& exception) {
    return failureOf(exception);
  }
  return result;
}

Outcome<QByteArray> encodeWithMagick(const QImage& source, const char* coder,
                                     const std::function<void(Magick::Image&)>& prepare) {
  if (!magickCanUse(coder)) return Failure::of(err::NoCodec);
  if (!withinMagickSizeLimits(source.width(), source.height()))
    return Failure::of(err::InvalidPropertyValue, QStringLiteral("The picture is too large for this format."));
  const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) return Failure::of(err::InvalidPicture);
  try {
    // Rows one by one: a QImage row may carry padding that Magick++ does not expect.
    QByteArray pixels;
    pixels.reserve(qsizetype(argb.width()) * argb.height() * 4);
    for (int y = 0; y < argb.height(); ++y)
      pixels.append(reinterpret_cast<const char*>(argb.constScanLine(y)), qsizetype(argb.width()) * 4);
    Magick::Image image(size_t(argb.width()), size_t(argb.height()), "BGRA", Magick::CharPixel, pixels.constData());
    image.quiet(true);
    if (!source.hasAlphaChannel()) image.matte(false);
    if (prepare) prepare(image);
    image.magick(coder);
    Magick::Blob blob;
    image.write(&blob);
    if (blob.length() == 0) return Failure::of(err::NoCodec);
    return QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
  } catch (const Magick::Exception& exception) {
    const Failure failure = failureOf(exception);
    if (failure.number == err::NoCodec) return failure;
    return Failure::of(err::ImagingFirst, QString::fromLocal8Bit(exception.what()));
  }
}

}  // namespace gw::imaging
