#pragma once
// JFIF files through libjpeg: 8 bits as greyscale, 24 bits as YCbCr with
// the chroma subsampling asked for, quality from the program's factor.

#include <QByteArray>
#include <QImage>

#include "imaging/TiffWriter.h"
#include "platform/Failure.h"

namespace gw::imaging {

Outcome<QByteArray> encodeJpeg(const QImage& image, int bits, Subsampling subsampling, int qualityFactor);

}  // namespace gw::imaging
