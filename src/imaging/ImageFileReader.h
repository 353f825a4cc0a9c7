#pragma once
// Reading an image file: recognise its kind, read its header, refuse it
// from the header when it claims more than the pixel limit, then decode it
// with Qt image I/O, falling back to Magick++ for the variants Qt lacks.

#include <QImage>
#include <QString>

#include "imaging/ImagingComponent.h"

namespace gw::imaging {

struct DecodedFile {
  QImage image;
  int storedBits = 0;
};

Outcome<ImageFileInfo> probeImageFile(const QString& path);
Outcome<DecodedFile> decodeImageFile(const QString& path);

}  // namespace gw::imaging
