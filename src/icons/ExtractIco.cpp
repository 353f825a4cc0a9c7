// ExtractICO: a program's icon drawn on the canvas colour, written as the
// temporary bitmap at the display's depth, then made into an icon file.

#include <QGuiApplication>
#include <QPalette>

#include "icons/BmpToIco.h"
#include "icons/IconDecodeService.h"
#include "icons/ProgramIconRun.h"
#include "icons/IconBatchExtractor.h"
#include "icons/ProgramIcons.h"
#include "imaging/ImageWriters.h"
#include "imaging/ImagingComponent.h"
#include "platform/Paths.h"

namespace gw {

namespace {

// BMPtoICO writes 4, 8, 16 and 24 bits; a display of another depth gets
// the next depth up it writes (1 -> 4, 15 -> 16, 32 -> 24).
int writtenDepth(int depth) {
  if (depth <= 4) return 4;
  if (depth <= 8) return 8;
  if (depth <= 16) return 16;
  return 24;
}

}  // namespace

Status ExtractICO(const QString& programPath, int index, const QString& target, const ExtractOptions& options) {
  const Outcome<ProgramIcons> icons = ProgramIcons::open(programPath);
  if (!icons) return icons.failure();
  return ExtractICO(*icons, index, target, options);
}

namespace {

Outcome<QImage> canvasOf(const Outcome<IconImage>& icon, const ExtractOptions& options) {
  if (!icon) return icon.failure();
  return drawIconOn(*icon, options.canvas.isValid() ? options.canvas : QColor(Qt::white));
}

Status extractIcon(const Outcome<IconImage>& icon, const QString& target, const ExtractOptions& options) {
  const Outcome<QImage> canvas = canvasOf(icon, options);
  if (!canvas) return canvas.failure();
  const QString bitmap =
      options.workBitmap.isEmpty() ? userWorkFile(QStringLiteral("glyphtmp.bmp")) : options.workBitmap;
  const Status saved = saveImage(*canvas, bitmap, format::WindowsBitmap, writtenDepth(options.depth));
  if (!saved) return saved;
  return BMPtoICO(bitmap, target);
}

}  // namespace

Status ExtractICO(const ProgramIcons& program, int index, const QString& target, const ExtractOptions& options) {
  return extractIcon(program.icon(index), target, options);
}

Outcome<QByteArray> extractionBitmap(const ProgramIcons& program, int index, const ExtractOptions& options) {
  const Outcome<QImage> canvas = canvasOf(program.icon(index), options);
  if (!canvas) return canvas.failure();
  return imaging::encodeByFormatCode(*canvas, format::WindowsBitmap, writtenDepth(options.depth), 0);
}

namespace {

// The window's canvas and depth.
ExtractOptions windowOptions(AppContext& context) {
  ExtractOptions options;
  options.canvas = QGuiApplication::palette().color(QPalette::Base);
  options.depth = context.desktop.writerDepth();
  return options;
}

}  // namespace

// The window's extractions: the program is read, and its icons decoded, by
// the decoding helper.
Status ExtractICO(AppContext& context, const QString& programPath, int index, const QString& target) {
  return extractIcon(programIconOutside(programPath, index), target, windowOptions(context));
}

Status ExtractICO(AppContext& context, ProgramIconsOutside& program, int index, const QString& target) {
  return extractIcon(program.icon(index), target, windowOptions(context));
}

}  // namespace gw
