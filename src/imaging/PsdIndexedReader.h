#pragma once
// Photoshop files in indexed-colour mode (raw or PackBits composite image),
// which Magick++ 6 on Debian 12 refuses; the other modes go to Magick++.

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

bool isIndexedPsd(const QByteArray& head);
Outcome<QImage> decodeIndexedPsd(const QByteArray& data);

}  // namespace gw::imaging
