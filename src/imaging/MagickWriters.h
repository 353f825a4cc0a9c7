#pragma once
// The writers that go through Magick++ (or Qt, where it writes the same
// file faster): JPEG, PNG, PSD and CALS.

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

// 1, 4 and 8 bits: palette PNG of that bit depth (libspng); 24 bits: RGB (Qt).
Outcome<QByteArray> encodePng(const QImage& image, int bits);
Outcome<QByteArray> encodeCals(const QImage& image);

}  // namespace gw::imaging
