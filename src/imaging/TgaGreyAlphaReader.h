#pragma once
// Targa pictures of grey with alpha (image types 3 and 11 at 16 bits a
// pixel: one grey byte, then one alpha byte), which Magick++ 6 decodes into
// wrong grey values and Qt does not read; the other Targa pictures go to
// Magick++.

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

// From the file's first 18 bytes.
bool isGreyAlphaTga(const QByteArray& head);
Outcome<QImage> decodeGreyAlphaTga(const QByteArray& data);

}  // namespace gw::imaging
