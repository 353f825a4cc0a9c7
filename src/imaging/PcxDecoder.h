#pragma once
// ZSoft PCX reading: one to four planes of 1, 2 or 8 bits. Written here
// because Magick++ 6 on Debian 12 reads one-bit PCX files as all black.

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

Outcome<QImage> decodePcx(const QByteArray& data);

}  // namespace gw::imaging
