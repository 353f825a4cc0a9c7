#pragma once
// The picture steps of a conversion to an icon: the size the source is
// resampled to, and the 32 x 32 canvas it is drawn on.

#include <QColor>
#include <QImage>
#include <QSize>

namespace gw {

inline constexpr int kIconSide = 32;

// 32 x 32, or with the aspect ratio kept the longer side 32 and the other
// in proportion (rounded, halves to even, at least one pixel).
QSize iconPictureSize(QSize source, bool preserveAspectRatio);

// The picture at the top-left corner of a 32 x 32 canvas in the background
// colour; transparent parts show the background, so the result is opaque.
QImage onIconCanvas(const QImage& picture, const QColor& background);

// The depth the canvas is written at: the display's, as one BMPtoICO takes
// (4, 8, 16 or 24; an unknown depth counts as 24).
int iconCanvasDepth(int displayDepth);

}  // namespace gw
