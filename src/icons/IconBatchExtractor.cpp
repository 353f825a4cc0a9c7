/*
 * extract() makes a bitmap, parks it in lastBitmap_ and turns it into the icon file. finish()
 * writes the parked bytes and clears them, so a later call, or the destructor, finds nothing to
 * do.
 */
#include "icons/IconBatchExtractor.h"

#include "icons/BmpToIco.h"
#include "platform/SafeReplace.h"
#include "platform/Paths.h"

namespace gw {

IconBatchExtractor::IconBatchExtractor(const ProgramIcons& program, ExtractOptions options)
    : program_(program), options_(std::move(options)) {
  if (options_.workBitmap.isEmpty()) options_.workBitmap = userWorkFile(QStringLiteral("glyphtmp.bmp"));
}

// A failure here is dropped; call finish() first to learn of it.
IconBatchExtractor::~IconBatchExtractor() { (void)finish(); }

Status IconBatchExtractor::extract(int index, const QString& target) {
  Outcome<QByteArray> bitmap = extractionBitmap(program_, index, options_);
  // An icon that yields no bitmap leaves lastBitmap_ at the icon before it.
  if (!bitmap) return bitmap.failure();
  // The work bitmap is what ExtractICO leaves behind even when the icon
  // file cannot be written afterwards.
  lastBitmap_ = std::move(*bitmap);
  const Outcome<QByteArray> icon = iconFromBitmapBytes(lastBitmap_);
  if (!icon) return icon.failure();
  return writeBytesSafely(target, *icon);
}

Status IconBatchExtractor::finish() {
  if (lastBitmap_.isEmpty()) return success();
  const Status written = writeBytesSafely(options_.workBitmap, lastBitmap_);
  // Cleared after a failed write too, so the destructor does not try again.
  lastBitmap_.clear();
  return written;
}

}  // namespace gw
