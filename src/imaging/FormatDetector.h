#pragma once
// Recognises the kind of an image file from its first bytes, and from its
// extension only for the formats that carry no signature of their own
// (TGA, raw fax, MacPaint, GEM Image, compressed SVG), each checked
// against its header.
// The name of a file never selects a decoder by a prefix: only this
// recognition does.

#include <QByteArray>
#include <QString>

#include "imaging/ImageKind.h"

namespace gw::imaging {

// How many leading bytes detectKind wants to see.
inline constexpr int kDetectionBytes = 4096;

// extension: lower case, without the dot.
ImageKind detectKind(const QByteArray& head, const QString& extension);

}  // namespace gw::imaging
