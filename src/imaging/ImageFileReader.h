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
// True for the variants that Qt's reader gets wrong and decodeImageFile
// reads otherwise: a caller that reads files through Qt directly leaves
// these to decodeImageFile.
bool qtMisreads(const QString& path);
// Refused before decoding when the picture would not fit the memory budget.
Outcome<DecodedFile> decodeImageFile(const QString& path);
// The picture's size and the memory decodeImageFile would take for it,
// from the file's header.
struct DecodeEstimate {
  qint64 width = 0;
  qint64 height = 0;
  qint64 bytes = 0;
};
Outcome<DecodeEstimate> estimateDecode(const QString& path);

}  // namespace gw::imaging
