#include "album/ThumbnailMaker.h"

#include <sys/resource.h>

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <new>

#include "album/AlbumTexts.h"
#include "album/ScaledPngDecoder.h"
#include "album/ThumbnailCache.h"
#include "icons/IconFile.h"
#include "icons/ProgramIcons.h"
#include "imaging/ImageFileReader.h"
#include "imaging/ImagingComponent.h"
#include "imaging/ImageKind.h"
#include "imaging/ImagingLimits.h"
#include "imaging/QtDecoder.h"
#include "imaging/Undecodable.h"
#include "imaging/UprightPicture.h"
#include "platform/Paths.h"

namespace gw {

QSize thumbnailSize32(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const float ratio = float(width) / float(height);
  const float w = height >= width ? 32.0f * ratio : 32.0f;
  const float h = height >= width ? 32.0f : 32.0f / ratio;
  return {std::max(1, qRound(w)), std::max(1, qRound(h))};
}

QSize thumbnailSize34(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const double w = height >= width ? 34.0 * width / height : 34.0;
  const double h = height >= width ? 34.0 : 34.0 * height / width;
  return {std::max(1, qRound(w)), std::max(1, qRound(h))};
}

QImage smoothlyScaled(const QImage& image, const QSize& size) {
  if (image.size() == size) return image;
  // Qt's smooth transformation averages the covered area when shrinking.
  const QImage source = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                                : image.convertToFormat(QImage::Format_RGB32);
  return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

namespace {

// A decoded file: at most a normal cache thumbnail in size (a large
// picture is never held whole when its reader can reduce it), in the form
// a PNG of it reads back as.
struct Reduced {
  QImage picture;
  QSize fullSize;
};

Reduced reducedTo(QImage image, QSize fullSize) {
  const QSize normal = ThumbnailCache::normalSize(image.size());
  if (normal != image.size()) image = areaAveraged(image, normal);
  image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  return {std::move(image), fullSize};
}

// The memory this process may take for data, when it is limited (as the
// thumbnail helpers are).
std::optional<quint64> dataLimit() {
  struct rlimit data {};
  if (::getrlimit(RLIMIT_DATA, &data) != 0 || data.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return quint64(data.rlim_cur);
}

// Whether a failure on a picture of this size says something about the
// file rather than about this process's memory limit: a full-size decode
// and one copy of it must fit under the limit.
bool failureIsTheFiles(QSize claimedSize) {
  const std::optional<quint64> limit = dataLimit();
  if (!claimedSize.isValid() || !limit) return true;
  return quint64(claimedSize.width()) * quint64(claimedSize.height()) * 8 < *limit;
}

ThumbnailResult outOfMemory() {
  ThumbnailResult result;
  result.failure = Failure::of(dataLimit() ? err::OutOfMemory : err::NotAnImage,
                               QStringLiteral("Out of memory decoding the image."));
  return result;
}

// Qt image I/O; nullopt when Qt cannot read the file (no reader, or the
// reader failed), so that the imaging component gets its turn. A picture
// whose full size does not fit (fullSizeFits false) is refused at once
// unless the reader decodes it at a reduced size.
std::optional<Outcome<Reduced>> decodeWithQt(const QString& path, bool fullSizeFits) {
  const QByteArray format = imaging::qtReaderFormat(path);
  if (format.isEmpty()) return std::nullopt;
  QImageReader reader(path, format);
  reader.setAutoDetectImageFormat(false);
  reader.setAutoTransform(false);
  if (!reader.canRead() || imaging::isQtScalableReader(reader.format())) return std::nullopt;
  const QSize size = reader.size();
  const bool scaled = reader.supportsOption(QImageIOHandler::ScaledSize);
  if (!fullSizeFits && !scaled) return Outcome<Reduced>(outOfMemory().failure.value());
  if (size.isValid()) {
    if (!imaging::withinPixelLimit(size.width(), size.height())) return Outcome<Reduced>(Failure::of(err::NotAnImage));
    if (scaled) {
      // Decode at a reduced scale (JPEG's DCT scaling), then finish smoothly.
      const QSize target = ThumbnailCache::normalSize(size);
      QSize decodeSize = size;
      while (decodeSize.width() / 2 >= target.width() * 2 && decodeSize.height() / 2 >= target.height() * 2)
        decodeSize /= 2;
      if (decodeSize != size) {
        reader.setScaledSize(decodeSize);
        reader.setQuality(75);  // the JPEG reader then finishes with a smooth scale
      }
    }
  }
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  const QSize full = size.isValid() ? size : image.size();
  return Outcome<Reduced>(reducedTo(std::move(image), full));
}

// The readers before the imaging component give the stored rows: the
// picture and its full size are turned as the file's orientation tag asks.
Outcome<Reduced> turnedUpright(Outcome<Reduced> reduced, const QString& path) {
  if (!reduced) return reduced;
  const imaging::ExifOrientation orientation = imaging::orientationOfFile(path);
  return Reduced{imaging::uprightPicture(reduced->picture, orientation),
                 imaging::uprightSize(reduced->fullSize, orientation)};
}

// libspng for PNG (rows averaged as they come), Qt image I/O second, the
// imaging component last; with fullSizeFits false, only readers that
// reduce while they decode.
Outcome<Reduced> decodeReduced(const QString& path, bool fullSizeFits = true) {
  if (std::optional<ScaledPng> png = decodeScaledPng(path, ThumbnailCache::normalSize))
    return turnedUpright(reducedTo(std::move(png->picture), png->fullSize), path);
  if (auto viaQt = decodeWithQt(path, fullSizeFits)) return turnedUpright(std::move(*viaQt), path);
  if (!fullSizeFits) return outOfMemory().failure.value();
  ImagingComponent component;
  if (Status loaded = component.load(path); !loaded) return loaded.failure();
  const QImage image = component.toImage();
  if (image.isNull()) return Failure::of(err::NotAnImage);
  return reducedTo(image, image.size());
}

QSize fit32(QSize size) { return thumbnailSize32(size.width(), size.height()); }
QSize fit34(QSize size) { return thumbnailSize34(size.width(), size.height()); }

// A scalable picture is rendered at the size it is shown at, never scaled
// from a raster; nullopt for a picture of pixels.
std::optional<Outcome<QImage>> renderedIfScalable(const Outcome<ImageFileInfo>& info, const QString& path,
                                                  QSize shown) {
  if (!info || !imaging::isScalableFormat(info->format)) return std::nullopt;
  ImagingComponent component;
  if (Status loaded = component.load(path, 0, shown); !loaded) return Outcome<QImage>(loaded.failure());
  return Outcome<QImage>(component.toImage());
}

}  // namespace

Outcome<QImage> ThumbnailMaker::decodeFitted(const QString& path, QSize (*fit)(int, int), QSize* fullSize) {
  const Outcome<ImageFileInfo> info = ImagingComponent::fileInfo(path);
  if (info && imaging::isScalableFormat(info->format)) {
    if (fullSize) *fullSize = QSize(info->width, info->height);
    return *renderedIfScalable(info, path, fit(info->width, info->height));
  }
  Outcome<Reduced> reduced = decodeReduced(path);
  if (!reduced) return reduced.failure();
  if (fullSize) *fullSize = reduced->fullSize;
  return smoothlyScaled(reduced->picture, fit(reduced->fullSize.width(), reduced->fullSize.height()));
}

Outcome<QImage> LoadBMP(const QString& path) { return ThumbnailMaker::decodeFitted(path, thumbnailSize34); }

ThumbnailResult ThumbnailMaker::make(const ThumbnailJob& job) const {
  // A decoder that throws (Magick++ does) loses this entry, not the caller.
  try {
    return makeUnguarded(job);
  } catch (const std::bad_alloc&) {
    ThumbnailResult result = outOfMemory();
    result.fileSize = QFileInfo(job.path).size();
    return result;
  } catch (...) {
    ThumbnailResult result;
    result.failure = Failure::of(err::NotAnImage);
    return result;
  }
}

ThumbnailResult ThumbnailMaker::makeUnguarded(const ThumbnailJob& job) const {
  if (job.kind != ThumbnailJobKind::ProgramIcon) lastProgram_.drop();
  switch (job.kind) {
    case ThumbnailJobKind::Skip: return {};
    case ThumbnailJobKind::ProgramIcon: return makeProgramIcon(job.path, job.iconIndex);
    case ThumbnailJobKind::ImageFile: break;
  }
  const QFileInfo file(job.path);
  if (!file.exists()) {
    ThumbnailResult missing;
    missing.failure = Failure::of(err::FileNotFound);
    return missing;
  }
  const qint64 size = file.isFile() ? file.size() : 0;
  const QString extension = extensionOf(job.path);
  if (extension == QLatin1String("ico")) return makeIcon(job.path, size);
  return makeImage(job.path, size, extension == QLatin1String("gif"));
}

ThumbnailResult ThumbnailMaker::makeIcon(const QString& path, qint64 fileSize) const {
  ThumbnailResult result;
  result.fileSize = fileSize;
  Outcome<IconImage> icon = readIconFile(path);
  if (!icon) {
    // The picture loader's refusal of a file that is no icon.
    result.failure = icon.errorNumber() == err::InvalidFileFormat ? Failure::of(err::InvalidPicture) : icon.failure();
    return result;
  }
  result.picture = iconToArgb(*icon);
  const Outcome<ImageFileInfo> info = ImagingComponent::fileInfo(path);
  result.infoLine = info
                        ? imageInformationLine(info->width, info->height, info->bitsPerPixel, fileSize)
                        : imageInformationLine(icon->color.width(), icon->color.height(), icon->bitsPerPixel, fileSize);
  return result;
}

ThumbnailResult ThumbnailMaker::makeImage(const QString& path, qint64 fileSize, bool gif) const {
  ThumbnailResult result;
  result.fileSize = fileSize;
  QSize (*fit)(QSize) = gif ? fit34 : fit32;
  const Outcome<ImageFileInfo> info = ImagingComponent::fileInfo(path);
  const QSize claimed = info ? QSize(info->width, info->height) : QSize();
  if (std::optional<Outcome<QImage>> rendered = renderedIfScalable(info, path, fit(claimed))) {
    if (!*rendered) {
      result.failure = rendered->failure();
      return result;
    }
    result.picture = std::move(**rendered);
    result.infoLine = imageInformationLine(info->width, info->height, info->bitsPerPixel, fileSize);
    return result;
  }
  if (cache_ && claimed.isValid()) {
    if (const std::optional<QImage> cached = cache_->find(path)) {
      result.picture = smoothlyScaled(*cached, fit(claimed));
      result.infoLine = imageInformationLine(info->width, info->height, info->bitsPerPixel, fileSize);
      return result;
    }
  }
  if (cache_ && cache_->failedBefore(path)) {
    result.failure = Failure::of(err::NotAnImage);
    return result;
  }
  Outcome<Reduced> reduced = decodeReduced(path, failureIsTheFiles(claimed));
  if (!reduced) {
    // Under a helper's memory limit a picture too large for it fails
    // without saying anything about the file.
    if (!failureIsTheFiles(claimed)) {
      ThumbnailResult tooLarge = outOfMemory();
      tooLarge.fileSize = fileSize;
      return tooLarge;
    }
    if (cache_ && imaging::isUndecodable(reduced.errorNumber())) (void)cache_->storeFailure(path);
    result.failure = reduced.failure();
    return result;
  }
  const QSize full = reduced->fullSize;
  // A cache that cannot be written costs only the next fill's time.
  if (cache_ && cache_->worthCaching(path, full)) (void)cache_->store(path, reduced->picture, full);
  result.picture = smoothlyScaled(reduced->picture, fit(full));
  if (info) {
    result.infoLine = imageInformationLine(info->width, info->height, info->bitsPerPixel, fileSize);
  } else {
    QImageReader reader(path, imaging::traitsOf(imaging::recognisedKind(path)).qtFormat);
    reader.setAutoDetectImageFormat(false);
    const int bits = reader.imageFormat() == QImage::Format_Invalid
                         ? 24
                         : QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
    result.infoLine = imageInformationLine(full.width(), full.height(), bits, fileSize);
  }
  return result;
}

ThumbnailResult ThumbnailMaker::makeProgramIcon(const QString& path, int index) const {
  ThumbnailResult result;
  const Outcome<ProgramIcons>& program = lastProgram_.open(path);
  const Outcome<IconImage> icon = program ? program->icon(index) : Outcome<IconImage>(program.failure());
  if (icon) result.picture = iconToArgb(*icon);
  if (result.picture.isNull()) result.failure = Failure::of(err::InvalidFileFormat);
  return result;
}

}  // namespace gw
