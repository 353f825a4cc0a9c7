// Saving a screen capture: the shared save dialog, then an icon through
// BMPtoICO or the captured bitmap itself.

#include <QFileInfo>

#include "icons/BmpToIco.h"
#include "icons/ColorDepthPrompt.h"
#include "platform/Paths.h"
#include "platform/SafeReplace.h"

namespace gw {

Status CaptureBMPtoICO(AppContext& context, const QString& bitmapPath) {
  FileRequest request;
  request.filter = QStringLiteral("Icon Files (*.ico)|*.ico|Bitmap Files (*.bmp)|*.bmp");
  request.defaultExtension = QStringLiteral("ICO;BMP");
  request.overwritePrompt = true;
  request.pathMustExist = true;
  const std::optional<QString> chosen = context.prompter.saveFile(request);
  if (!chosen) return success();
  const QString ending = extensionOf(*chosen);
  if (ending == QLatin1String("ico")) return BMPtoICO(bitmapPath, *chosen);
  if (ending == QLatin1String("bmp")) return copyFileSafely(bitmapPath, *chosen);
  return success();
}

}  // namespace gw
