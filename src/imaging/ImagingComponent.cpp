/*
 * Keeps one bitmap and the depth its file stored it at, and edits by replacing the whole bitmap,
 * never by changing pixels in place. load and pasteFromClipboard build the new picture in a local
 * image and move it into image_ after the last check, so a failure leaves the former picture and
 * depth as they were. Resizing, cropping, turning or drawing an empty component does nothing,
 * while saving or copying it fails with err::InvalidPicture. Saving builds the complete file in
 * memory first and hands the bytes to writeBytesSafely last.
 */
#include "imaging/ImagingComponent.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QTransform>
#include <cmath>

#include "imaging/IcnsWriter.h"
#include "imaging/ImageFileReader.h"
#include "imaging/MultiSizeIcoWriter.h"
#include "imaging/ImageWriters.h"
#include "imaging/ImageTransforms.h"
#include "imaging/ImagingLimits.h"
#include "imaging/WorkBudget.h"
#include "platform/SafeReplace.h"

namespace gw {

Status ImagingComponent::load(const QString& path, int bits, QSize renderSize) {
  Outcome<imaging::DecodedFile> decoded = imaging::decodeImageFile(path, renderSize);
  if (!decoded) return decoded.failure();
  QImage image = std::move(decoded->image);
  if (bits != 0) {
    Outcome<QImage> converted = imaging::convertedToDepth(image, bits);
    if (!converted) return converted.failure();
    image = std::move(*converted);
  }
  image_ = std::move(image);
  // This is the depth in the file, not the one asked for: a 4-bit file loaded with bits 24 still
  // reports 4. Resizing, cropping and turning leave it alone, so it can differ from the depth of
  // image_.
  storedBits_ = decoded->storedBits;
  return success();
}

Outcome<ImageFileInfo> ImagingComponent::fileInfo(const QString& path) { return imaging::probeImageFile(path); }

void ImagingComponent::resize(int width, int height) {
  if (image_.isNull()) return;
  image_ = imaging::resampled(image_, width, height);
}

void ImagingComponent::crop(const QRect& rectangle) {
  // normalized() turns a rectangle with negative width or height the right way round before the
  // intersection cuts it to the bitmap. On a 30 x 30 bitmap, a rectangle 50 wide starting at x =
  // -10 covers -10 to 39 and keeps columns 0 to 29. One wholly outside gives an empty result, and
  // the bitmap stays as it is.
  const QRect kept = rectangle.normalized() & image_.rect();
  if (image_.isNull() || kept.isEmpty()) return;
  image_ = image_.copy(kept);
}

void ImagingComponent::flip() {
  if (!image_.isNull()) image_ = image_.mirrored(false, true);
}

void ImagingComponent::mirror() {
  if (!image_.isNull()) image_ = image_.mirrored(true, false);
}

void ImagingComponent::rotate(int hundredthsOfDegree, quint32 fillColor) {
  if (image_.isNull()) return;
  image_ = imaging::rotated(image_, hundredthsOfDegree, fillColor);
}

Status ImagingComponent::save(const QString& path, int formatCode, int bits, int quality) const {
  return saveImage(image_, path, formatCode, bits, quality);
}

void ImagingComponent::render(QPainter& painter, const QRect& target) const {
  if (image_.isNull() || target.isEmpty()) return;
  painter.drawImage(target, image_);
}

Status ImagingComponent::copyToClipboard() const {
  if (image_.isNull()) return Failure::of(err::InvalidPicture);
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return Failure::of(err::InvalidPicture);
  clipboard->setImage(image_);
  return success();
}

bool ImagingComponent::clipboardHasImage() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
  return data != nullptr && data->hasImage();
}

Status ImagingComponent::pasteFromClipboard() {
  // Qt's allocation limit has to be set before image() is called below, because Qt may decode
  // encoded clipboard data at that point.
  imaging::initialiseLimits();
  if (!clipboardHasImage()) return Failure::of(err::InvalidPicture);
  QImage image = QGuiApplication::clipboard()->image();
  if (image.isNull() || !imaging::withinPixelLimit(image.width(), image.height()))
    return Failure::of(err::InvalidPicture);
  image_ = std::move(image);
  // A pasted picture has no file behind it, so the depth of an earlier load must not survive.
  storedBits_ = 0;
  return success();
}

Status saveImage(const QImage& image, const QString& path, int formatCode, int bits, int quality) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  imaging::initialiseLimits();
  // The cost is worked out from size, format and depth alone, so a picture over the budget is
  // refused before a writer allocates anything for it.
  if (Status budget = imaging::withinMemoryBudget(imaging::writeCost(image.width(), image.height(), formatCode, bits));
      !budget)
    return budget.failure();
  // Encode first: an unknown code or a refused depth never touches the target.
  Outcome<QByteArray> bytes = imaging::encodeByFormatCode(image, formatCode, bits, quality);
  if (!bytes) return bytes.failure();
  return writeBytesSafely(path, *bytes);
}

Status saveIconSet(const imaging::IconSetPictures& pictures, const QString& path, int formatCode) {
  // Just these two codes hold a set of pictures; another code becomes a NoCodec failure and leaves
  // by the same test as a failed encoder, before the path is used.
  Outcome<QByteArray> bytes = formatCode == format::AppleIcon ? imaging::encodeIcns(pictures)
                              : formatCode == format::WindowsIconAllSizes
                                  ? imaging::encodeMultiSizeIco(pictures)
                                  : Outcome<QByteArray>(Failure::of(err::NoCodec));
  if (!bytes) return bytes.failure();
  return writeBytesSafely(path, *bytes);
}

}  // namespace gw
