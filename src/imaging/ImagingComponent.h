#pragma once
// The imaging component: one bitmap per instance, as the program's windows
// use it. Reading tries Qt image I/O first and Magick++ second (through an
// allow-list of coders); writing maps each format code to a writer. Every
// failure carries the program's error number (platform/Failure.h).

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include "imaging/FormatCodes.h"
#include "imaging/IconSizes.h"
#include "platform/Failure.h"

class QPainter;

namespace gw {

// What the file information operation tells without decoding the pixels.
struct ImageFileInfo {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;  // as stored: 1, 4, 8, 16, 24, 32
  qint64 sizeBytes = 0;
  QString format;  // short name of the detected format ("bmp", "png", ...)
};

// Format codes of the save operation (format::WindowsBitmap, ...) are in
// imaging/FormatCodes.h; the conversion's table in imaging/FormatTable.h.

class ImagingComponent {
 public:
  // Load the file as stored (bits 0) or converted to that many bits. A
  // scalable picture (SVG) is rendered into renderSize keeping its
  // proportions, or at its own size when renderSize is empty; other
  // pictures ignore it.
  Status load(const QString& path, int bits = 0, QSize renderSize = {});
  static Outcome<ImageFileInfo> fileInfo(const QString& path);

  bool hasBitmap() const { return !image_.isNull(); }
  QSize bitmapSize() const { return image_.size(); }
  // Bits per pixel of the loaded file as stored (0 after fromImage, unless
  // it is given there).
  int storedBits() const { return storedBits_; }
  void release() {
    image_ = QImage();
    storedBits_ = 0;
  }

  QImage toImage() const { return image_; }
  void fromImage(const QImage& image, int storedBits = 0) {
    image_ = image;
    storedBits_ = storedBits;
  }

  // Resample to width x height (smooth, area averaging when shrinking).
  void resize(int width, int height);
  // Reduce to the rectangle (bitmap pixels), clipped to the bitmap.
  void crop(const QRect& rectangle);
  void flip();    // rows reversed
  void mirror();  // columns reversed
  // Clockwise by hundredths of a degree, on a canvas enlarged to hold the
  // whole picture, new areas in fillColor (red in the low byte).
  void rotate(int hundredthsOfDegree, quint32 fillColor);

  // Write the bitmap by format code, bits per pixel and quality factor.
  // Written beside the target and renamed over it only when complete; a
  // read-only target is not replaced (75).
  Status save(const QString& path, int formatCode, int bits, int quality = 0) const;

  // Draw the bitmap stretched into the rectangle of any painter device.
  void render(QPainter& painter, const QRect& target) const;

  // The system clipboard.
  Status copyToClipboard() const;
  static bool clipboardHasImage();
  Status pasteFromClipboard();

 private:
  QImage image_;
  int storedBits_ = 0;
};

// Saves a QImage by format code without a component instance.
Status saveImage(const QImage& image, const QString& path, int formatCode, int bits, int quality = 0);

// Saves an icon set (format::WindowsIconAllSizes or format::AppleIcon) of
// pictures made for each side, as a scalable picture gives them.
Status saveIconSet(const imaging::IconSetPictures& pictures, const QString& path, int formatCode);

}  // namespace gw
