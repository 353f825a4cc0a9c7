#pragma once
// WordPerfect Graphics version 1 files holding one bitmap (record 0x0B)
// of 1, 4 or 8 bits with its colour map, rows run-length coded.

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

Outcome<QByteArray> encodeWpg(const QImage& image, int bits);

}  // namespace gw::imaging
