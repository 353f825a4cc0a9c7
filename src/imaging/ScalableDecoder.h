#pragma once
// Scalable pictures (SVG, SVGZ) through Qt SVG, always from the
// self-contained form of the document (SvgSelfContained.h). The picture's
// own size is its intrinsic size: the width and height of the root
// element, else those of its view box. It is rendered at the size a use
// asks for, never scaled from a smaller raster.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "imaging/HeaderReader.h"
#include "platform/Failure.h"

namespace gw::imaging {

// Vector pictures are shown with transparency: 32 bits per pixel.
inline constexpr int kScalableBits = 32;

// The intrinsic size, from the parsed document; 20009 when it has none.
Outcome<HeaderFacts> probeScalable(const QByteArray& file);

// The size a picture of intrinsic size renders at inside box, keeping its
// proportions (the longer side fills the box, the other rounded, at least
// one pixel); the intrinsic size itself when box is empty.
QSize scalableRenderSize(QSize intrinsic, QSize box);

// The picture rendered into box (see scalableRenderSize), on transparency,
// as Format_ARGB32. Refused beyond the pixel limit.
Outcome<QImage> renderScalable(const QByteArray& file, QSize box);

}  // namespace gw::imaging
