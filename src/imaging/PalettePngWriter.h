#pragma once
// Palette PNG files of 1, 4 or 8 bits a pixel, written with libspng from a
// toPaletteImage result: its indexes and colour table go into the file as
// they are, row by row, with no further reduction or copy of the picture.

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

// indexed: Format_Indexed8 with indexes below 2^bits and at most 2^bits
// colours. bits: 1, 4 or 8.
Outcome<QByteArray> encodePalettePng(const QImage& indexed, int bits);

}  // namespace gw::imaging
