#pragma once
// The imaging component's operations on a file from outside, done by the
// decoding helper (PictureDecode.h): a decoder that aborts costs that file,
// with a clear error, never the program. Each waits for the helper with the
// window's events running.

#include <QString>

#include "imaging/ImagingComponent.h"
#include "imaging/PictureDecode.h"
#include "imaging/ScalableIconSet.h"

namespace gw::imaging {

// The component's own load (as stored, or converted to bits) in the helper;
// imaging takes the picture with its stored depth. A scalable picture is
// rendered into scalableSize (empty: its own size).
Status loadContained(ImagingComponent& imaging, const QString& path, int bits = 0, QSize scalableSize = {});

// The same with the reader given (the first frame by Qt's reader, else the
// component).
Status loadContained(ImagingComponent& imaging, const QString& path, PictureReader reader);

// Each size of an icon set rendered from a scalable picture's vector, one
// helper render a size; nullopt when the file is a picture of pixels.
std::optional<Outcome<IconSetPictures>> scalableIconSetContained(const QString& path, const QList<int>& sizes);

// ImagingComponent::fileInfo in the helper.
Outcome<ImageFileInfo> fileInfoContained(const QString& path);

// estimateDecode in the helper.
Outcome<DecodeEstimate> estimateContained(const QString& path);

}  // namespace gw::imaging
