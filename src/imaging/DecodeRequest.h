#pragma once
// What the decoding helper is asked for one file from outside, and what it
// answers: the picture (with its stored depth and, optionally, its file
// information), the file information alone, or the estimate of what a
// decode would take.

#include <QImage>
#include <QSize>
#include <QString>

#include "imaging/ImageFileReader.h"
#include "imaging/ImagingComponent.h"

namespace gw::imaging {

enum class DecodeKind {
  Picture,   // the picture, as the component loads it
  FileInfo,  // ImagingComponent::fileInfo
  Estimate,  // estimateDecode: the budget check before a conversion
};

// Which reader makes the picture.
enum class PictureReader {
  Component,         // the imaging component (Qt image I/O, then Magick++)
  ToolkitFirstFrame  // Qt's reader (the first frame of an animation), else the component
};

struct DecodeRequest {
  DecodeKind kind = DecodeKind::Picture;
  QString path;
  int bits = 0;  // the component's load: 0 keeps the stored depth
  PictureReader reader = PictureReader::Component;
  bool withFileInfo = false;  // a picture request also answers fileInfo
  // A picture larger than this is scaled down to fit it (aspect kept) in
  // the helper, so that only what the caller needs crosses to it; scalable
  // pictures are rendered at this size. Empty: the picture as decoded.
  QSize renderSize;
  // The box a scalable picture is rendered into, its proportions kept,
  // where pictures of pixels keep their size (the editor's 32 x 32).
  // Empty: renderSize, else the picture's own size.
  QSize scalableSize;
};

struct DecodeResult {
  QImage picture;
  int storedBits = 0;
  QSize decodedSize;  // the picture's size before any scaling to renderSize
  std::optional<Outcome<ImageFileInfo>> fileInfo;
  DecodeEstimate estimate;
};

}  // namespace gw::imaging
