#pragma once
// Microsoft Paint (MSP) pictures, one bit per pixel, set bits white: a
// 32-byte header ("DanM" version 1 uncompressed, "LinS" version 2 with a
// row-length map and run-length rows). We write version 2.

#include <QByteArray>
#include <QImage>

#include "imaging/HeaderReader.h"
#include "platform/Failure.h"

namespace gw::imaging {

std::optional<HeaderFacts> msPaintHeader(const QByteArray& data);
Outcome<QImage> decodeMsPaint(const QByteArray& data);
Outcome<QByteArray> encodeMsPaint(const QImage& image);

}  // namespace gw::imaging
