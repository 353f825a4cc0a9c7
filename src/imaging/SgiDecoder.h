#pragma once
// SGI images (".rgb", ".sgi", ".bw"): grey, grey and alpha, RGB or RGBA,
// 8 or 16 bits a channel, stored plainly or run-length encoded, rows from
// the bottom. Written here because neither Qt nor its plugins read them; a
// truncated file or a run that leaves its row is refused (20009).

#include <QByteArray>
#include <QImage>

#include "imaging/HeaderReader.h"
#include "platform/Failure.h"

namespace gw::imaging {

Outcome<HeaderFacts> sgiHeader(const QByteArray& head);
// 8-bit channels as Grayscale8, RGB32 or ARGB32; 16-bit ones as
// Grayscale16 or RGBA64, so that no depth is lost.
Outcome<QImage> decodeSgi(const QByteArray& data);

}  // namespace gw::imaging
