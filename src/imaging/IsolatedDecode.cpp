/*
 * Turns each operation on a file into a DecodeRequest, passes it to decodeOutside and unpacks the
 * part of the DecodeResult that the caller wants. The loads leave the request's kind at its
 * default; file information and estimates set it. A failure from decodeOutside is passed on
 * unchanged.
 */
#include "imaging/IsolatedDecode.h"

#include "imaging/ImageFileReader.h"
#include "imaging/ImageKind.h"

namespace gw::imaging {

namespace {

// The component is changed after both checks, so on failure it keeps its former picture and depth.
Status takePicture(ImagingComponent& imaging, const DecodeRequest& request) {
  const Outcome<DecodeResult> decoded = decodeOutside(request);
  if (!decoded) return decoded.failure();
  if (decoded->picture.isNull())
    return Failure::of(err::NotAnImage, QStringLiteral("The file's reader gave no picture."));
  imaging.fromImage(decoded->picture, decoded->storedBits);
  return success();
}

}  // namespace

Status loadContained(ImagingComponent& imaging, const QString& path, int bits, QSize scalableSize) {
  DecodeRequest request;
  request.path = path;
  request.bits = bits;
  request.scalableSize = scalableSize;
  return takePicture(imaging, request);
}

Status loadContained(ImagingComponent& imaging, const QString& path, PictureReader reader) {
  DecodeRequest request;
  request.path = path;
  request.reader = reader;
  return takePicture(imaging, request);
}

// The result has three cases: nullopt when the file is not scalable, a failure when it is scalable
// but a size could not be rendered, and otherwise the set. Callers must test for nullopt before
// looking at the outcome inside.
std::optional<Outcome<IconSetPictures>> scalableIconSetContained(const QString& path, const QList<int>& sizes) {
  // Recognising the kind reads the first bytes only: no decoder runs here.
  if (!isScalable(recognisedKind(path))) return std::nullopt;
  return renderedIconSet(sizes, [&path](QSize box) -> Outcome<QImage> {
    // A fresh component for each size means that every side is drawn from the file itself, not
    // scaled from the picture of another size.
    ImagingComponent rendered;
    if (const Status loaded = loadContained(rendered, path, 0, box); !loaded) return loaded.failure();
    return rendered.toImage();
  });
}

Outcome<ImageFileInfo> fileInfoContained(const QString& path) {
  DecodeRequest request;
  request.kind = DecodeKind::FileInfo;
  request.path = path;
  const Outcome<DecodeResult> answered = decodeOutside(request);
  if (!answered) return answered.failure();
  // The answer can succeed and still carry no file information, which must be tested before the
  // value is read.
  if (!answered->fileInfo) return Failure::of(err::NotAnImage);
  return *answered->fileInfo;
}

Outcome<DecodeEstimate> estimateContained(const QString& path) {
  DecodeRequest request;
  request.kind = DecodeKind::Estimate;
  request.path = path;
  const Outcome<DecodeResult> answered = decodeOutside(request);
  if (!answered) return answered.failure();
  return answered->estimate;
}

}  // namespace gw::imaging
