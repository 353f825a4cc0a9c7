#pragma once
// Windows metafiles (placeable, one unit a pixel at 72 units an inch)
// holding one device-independent bitmap of 8 or 24 bits, drawn by a
// single StretchDIB record.

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

Outcome<QByteArray> encodeWmf(const QImage& image, int bits);

}  // namespace gw::imaging
