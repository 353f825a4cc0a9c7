#include "editor/PictureLoader.h"

#include "icons/IconDecodeService.h"
#include "icons/IconFile.h"
#include "imaging/ImagingComponent.h"
#include "imaging/IsolatedDecode.h"
#include "platform/Paths.h"

namespace gw::editor {

Outcome<LoadedPicture> loadPicture(const QString& path) {
  if (extensionOf(path) == QLatin1String("ico")) {
    // Read by the icon reader in the decoding helper, as other pictures are
    // decoded there.
    Outcome<IconImage> icon = readIconFileOutside(path);
    if (!icon) return icon.failure();
    return LoadedPicture{IconPlanes::fromIcon(*icon), iconToArgb(*icon)};
  }
  // Other pictures go through decoders of other libraries, in the decoding
  // helper: one that aborts on a damaged file costs the file, not the editor.
  // A scalable picture is rendered into the icon's square (pictures of
  // pixels keep their size and show their top-left corner).
  ImagingComponent component;
  if (const Status loaded = imaging::loadContained(component, path, 0, QSize(kIconSide, kIconSide)); !loaded)
    return loaded.failure();
  return pictureFromImage(component.toImage());
}

LoadedPicture pictureFromImage(const QImage& image) {
  return LoadedPicture{IconPlanes::fromPicture(image), image.convertToFormat(QImage::Format_ARGB32)};
}

}  // namespace gw::editor
