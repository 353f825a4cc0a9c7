#include "print/SheetPicture.h"

#include <QPainter>

#include "album/ThumbnailMaker.h"
#include "icons/IconDecodeService.h"
#include "icons/IconFile.h"
#include "album/ThumbnailCache.h"
#include "imaging/PictureDecode.h"
#include "imaging/Undecodable.h"
#include "platform/Paths.h"

namespace gw {

Failure sheetFailureOf(const Failure& failure) {
  return imaging::isUndecodable(failure.number) ? Failure::of(err::InvalidPicture) : failure;
}

Outcome<QImage> sheetPictureOfFile(const QString& path, const QColor& surface) {
  if (extensionOf(path) == QLatin1String("ico")) {
    Outcome<IconImage> icon = readIconFileOutside(path);
    if (!icon) return icon.failure();
    return drawIconOn(*icon, surface);
  }
  // Decoded by the decoding helper, which gives no more than a normal
  // thumbnail's size; the cell's size comes from the picture's own.
  imaging::DecodeRequest request;
  request.path = path;
  request.withFileInfo = true;
  request.renderSize = QSize(ThumbnailCache::kNormalSize, ThumbnailCache::kNormalSize);
  const Outcome<imaging::DecodeResult> decoded = imaging::decodeOutside(request);
  if (!decoded) return decoded.failure();
  if (decoded->fileInfo && !decoded->fileInfo->ok()) return decoded->fileInfo->failure();
  if (decoded->picture.isNull()) return Failure::of(err::NotAnImage);
  const QSize full = decoded->decodedSize;
  return smoothlyScaled(decoded->picture, thumbnailSize34(full.width(), full.height()));
}

Outcome<QImage> sheetPictureOfIcon(const Outcome<IconImage>& icon, const QColor& surface) {
  // Escape while the icon is read leaves its cell empty without a word.
  if (!icon) return icon.errorNumber() == err::Cancelled ? Failure::of(err::InvalidPicture) : icon.failure();
  QImage canvas(32, 32, QImage::Format_RGB32);
  canvas.fill(surface);
  QPainter painter(&canvas);
  painter.drawImage(0, 0, drawIconOn(*icon, surface));
  painter.end();
  return canvas;
}

}  // namespace gw
