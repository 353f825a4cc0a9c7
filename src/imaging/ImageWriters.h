#pragma once
// The writer of each format code: the bytes of the file for an image at a
// depth and quality. Codes without a writer fail with 20016; a depth the
// format does not take fails with 380.

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

Outcome<QByteArray> encodeByFormatCode(const QImage& image, int formatCode, int bits, int quality);

// Whether a code has a writer here.
bool hasWriter(int formatCode);

}  // namespace gw::imaging
