#pragma once
// Encapsulated PostScript of our own: a DOS EPS binary file holding a
// raster PostScript program (an 8-bit indexed image) and a TIFF preview.
// Reading never interprets PostScript: it shows the TIFF preview (or a
// WMF preview through the allow-listed WMF coder) of such files.

#include <QByteArray>
#include <QImage>

#include "imaging/HeaderReader.h"
#include "platform/Failure.h"

namespace gw::imaging {

Outcome<HeaderFacts> epsPreviewHeader(const QByteArray& data);
Outcome<QImage> decodeEpsPreview(const QByteArray& data);
// bits: 8 (the depth the format is offered at).
Outcome<QByteArray> encodeEps(const QImage& image, int bits);

}  // namespace gw::imaging
