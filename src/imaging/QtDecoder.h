#pragma once
// Decoding through Qt image I/O with the format fixed by our own
// recognition (Qt never guesses the format from the contents here).

#include <QIODevice>
#include <QImage>

#include "imaging/HeaderReader.h"
#include "platform/Failure.h"

namespace gw::imaging {

bool qtCanDecode(const char* format);
// Size and depth from the header only.
Outcome<HeaderFacts> probeWithQt(QIODevice& device, const char* format);
// The first image of the file, refused before decoding when its header
// claims more than the pixel limit.
Outcome<QImage> decodeWithQt(QIODevice& device, const char* format);

// Whether Qt image I/O chose its SVG reader for a file (QImageReader's
// format() after canRead()). That reader follows references out of the
// document: such files are read through the imaging component instead,
// which renders them self-contained.
inline bool isQtScalableReader(const QByteArray& format) { return format.startsWith("svg"); }

// Bits per pixel a decoded image stands for (1, 4, 8, 16, 24 or 32).
int bitsOfDecoded(const QImage& image);

}  // namespace gw::imaging
