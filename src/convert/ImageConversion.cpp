#include "convert/ImageConversion.h"

#include <QFile>
#include <QFileInfo>

#include "convert/IconPicture.h"
#include "icons/BmpToIco.h"
#include "icons/IconDecodeService.h"
#include "icons/IconFile.h"
#include "imaging/FormatCodes.h"
#include "imaging/ImagingComponent.h"
#include "imaging/IsolatedDecode.h"
#include "imaging/QtDecoder.h"
#include "imaging/WorkBudget.h"
#include "platform/Paths.h"

namespace gw {

Status checkConversionBudget(const QString& source, int formatCode, int bits) {
  if (extensionOf(source) == QLatin1String("ico")) return success();
  const Outcome<imaging::DecodeEstimate> decode = imaging::estimateContained(source);
  if (!decode) return success();
  const qint64 write =
      formatCode == format::WindowsIcon ? 0 : imaging::writeCost(decode->width, decode->height, formatCode, bits);
  return imaging::withinMemoryBudget(decode->bytes + write);
}

// The source is a file from outside: its decoders run in the decoding
// helper, and so does the program's own reader of an icon file.
Status loadConversionSource(ImagingComponent& imaging, const QString& source) {
  const QString extension = extensionOf(source);
  if (extension == QLatin1String("ico")) {
    // The same picture the album, the editor and the print show: the icon's
    // 32 x 32 image (else its nearest size), with its transparency.
    const Outcome<IconImage> icon = readIconFileOutside(source);
    if (icon) {
      imaging.fromImage(iconToArgb(*icon));
      return success();
    }
    if (icon.errorNumber() == err::Cancelled) return icon.failure();
  }
  // A GIF is read by Qt's reader (its first frame); the component is also
  // the fallback of a picture Qt cannot read, and gives the error number.
  const imaging::PictureReader reader =
      extension == QLatin1String("gif") ? imaging::PictureReader::ToolkitFirstFrame : imaging::PictureReader::Component;
  return imaging::loadContained(imaging, source, reader);
}

std::optional<Status> saveScalableIconSet(const QString& source, const QString& target, int formatCode, int quality) {
  if (formatCode != format::WindowsIconAllSizes && formatCode != format::AppleIcon) return std::nullopt;
  const std::optional<Outcome<imaging::IconSetPictures>> pictures =
      imaging::scalableIconSetContained(source, imaging::iconSizesOfMask(quality));
  if (!pictures) return std::nullopt;
  if (!*pictures) return Status(pictures->failure());
  return saveIconSet(**pictures, target, formatCode);
}

Status writeIconTarget(ImagingComponent& imaging, const QString& target, const IconTargetOptions& options) {
  const QSize picture = iconPictureSize(imaging.bitmapSize(), options.preserveAspectRatio);
  imaging.resize(picture.width(), picture.height());

  const QString work = userWorkFile(QStringLiteral("glyphwrk.bmp"));
  QFile::remove(work);
  const auto steps = [&]() -> Status {
    if (Status saved = imaging.save(work, format::WindowsBitmap, options.bits, 1); !saved) return saved;
    ImagingComponent reloaded;
    if (Status loaded = reloaded.load(work); !loaded) return loaded;
    const QImage canvas = onIconCanvas(reloaded.toImage(), options.background);
    const int depth = iconCanvasDepth(options.displayDepth);
    if (Status written = saveImage(canvas, work, format::WindowsBitmap, depth); !written) return written;
    return BMPtoICO(work, target);
  };
  const Status done = steps();
  imaging.release();
  return done;
}

bool isSameFile(const QString& a, const QString& b) {
  const QFileInfo first(a);
  const QFileInfo second(b);
  if (first.absoluteFilePath() == second.absoluteFilePath()) return true;
  return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

}  // namespace gw
