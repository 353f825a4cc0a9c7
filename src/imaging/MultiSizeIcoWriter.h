#pragma once
// A Windows icon file holding one picture at several sizes: the entries in
// ascending size, each resampled from the source once; below 256 pixels a
// 32-bit bitmap with alpha and the matching AND mask (pixels under half
// alpha transparent), the 256-pixel entry a PNG stream, as Windows Vista
// and later read them.

#include <QByteArray>
#include <QImage>
#include <QList>

#include "imaging/IconSizes.h"
#include "platform/Failure.h"

namespace gw::imaging {

// sizes: from kIconSizes (IconSizes.h); 380 for an empty or foreign size.
Outcome<QByteArray> encodeMultiSizeIco(const QImage& source, const QList<int>& sizes);
// The same from a picture made for each side (IconSizes.h).
Outcome<QByteArray> encodeMultiSizeIco(const IconSetPictures& pictures);

// One 32-bit icon DIB (information header, BGRA rows bottom-up, AND mask)
// of a square ARGB picture.
QByteArray iconDib32(const QImage& picture);

}  // namespace gw::imaging
