#pragma once
// GIF files of 1, 4 or 8 bits per pixel with their transparency: at every
// depth the colour table is made from the picture's own colours (exact
// when it has few enough, else libimagequant's choice), and pixels under
// half alpha take a transparent entry of the colour table: an entry the
// picture leaves unused, else one more table bit (1 -> 2, 4 -> 5 bits),
// else at 8 bits the rarest colour gives its entry up to its nearest
// neighbour. Written with
// giflib, so the table and the transparent index are exactly the ones
// chosen here.

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

Outcome<QByteArray> encodeGif(const QImage& image, int bits);

}  // namespace gw::imaging
