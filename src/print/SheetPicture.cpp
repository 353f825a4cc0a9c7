#include "print/SheetPicture.h"

#include <QPainter>

#include "album/ThumbnailMaker.h"
#include "icons/IconFile.h"
#include "icons/ProgramIcons.h"
#include "imaging/ImagingComponent.h"
#include "imaging/Undecodable.h"
#include "platform/Paths.h"

namespace gw {

Failure sheetFailureOf(const Failure& failure) {
  return imaging::isUndecodable(failure.number) ? Failure::of(err::InvalidPicture) : failure;
}

Outcome<QImage> sheetPictureOfFile(const QString& path, const QColor& surface) {
  if (extensionOf(path) == QLatin1String("ico")) {
    Outcome<IconImage> icon = readIconFile(path);
    if (!icon) return icon.failure();
    return drawIconOn(*icon, surface);
  }
  // Told the file's size first, as the album's LoadBMP is.
  Outcome<ImageFileInfo> info = ImagingComponent::fileInfo(path);
  if (!info) return info.failure();
  return ThumbnailMaker::decodeFitted(path, thumbnailSize34);
}

Outcome<QImage> sheetPictureOfIcon(const ProgramIcons& program, int index, const QColor& surface) {
  Outcome<IconImage> icon = program.icon(index);
  if (!icon) return icon.failure();
  QImage canvas(32, 32, QImage::Format_RGB32);
  canvas.fill(surface);
  QPainter painter(&canvas);
  painter.drawImage(0, 0, drawIconOn(*icon, surface));
  painter.end();
  return canvas;
}

}  // namespace gw
