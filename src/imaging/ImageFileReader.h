#pragma once
// Reading an image file: recognise its kind, read its header, refuse it
// from the header when it claims more than the pixel limit, then decode it
// with Qt image I/O, falling back to Magick++ for the variants Qt lacks,
// or with the program's own readers and the libraries it uses directly.

#include <QImage>
#include <QSize>
#include <QString>

#include "imaging/ImageKind.h"
#include "imaging/ImagingComponent.h"

namespace gw::imaging {

struct DecodedFile {
  QImage image;
  int storedBits = 0;
};

Outcome<ImageFileInfo> probeImageFile(const QString& path);
// The kind recognised from the file's first bytes and extension, without
// decoding anything; Unknown for a file that cannot be opened as an image.
ImageKind recognisedKind(const QString& path);
// The format name of Qt's reader for the kind recognised, from one look at
// the file; empty when Qt has none, or for the variants that Qt's reader
// gets wrong and decodeImageFile reads otherwise (a caller that reads
// files through Qt directly leaves these to decodeImageFile). Naming the
// format keeps Qt from loading every image plugin it has to ask each
// whether it knows the file.
QByteArray qtReaderFormat(const QString& path);
// Refused before decoding when the picture would not fit the memory budget.
// renderSize: the box a scalable picture (SVG) is rendered into, keeping
// its proportions; empty, the picture's own size. Pictures of pixels are
// always decoded at their own size, whatever it says.
Outcome<DecodedFile> decodeImageFile(const QString& path, QSize renderSize = {});
// The picture's size and the memory decodeImageFile would take for it,
// from the file's header.
struct DecodeEstimate {
  qint64 width = 0;
  qint64 height = 0;
  qint64 bytes = 0;
};
Outcome<DecodeEstimate> estimateDecode(const QString& path);

}  // namespace gw::imaging
