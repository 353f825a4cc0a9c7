#pragma once
// The pixel operations of the imaging component on plain QImages.

#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

// Smooth resampling: area averaging when shrinking, bilinear when
// enlarging. Sizes below 1 or beyond the pixel limit leave the image as it is.
QImage resampled(const QImage& image, int width, int height);

// Clockwise by hundredths of a degree about the centre, on a canvas just
// large enough for the whole turned picture; uncovered areas take
// fillColor (red in the low byte). Quarter turns are exact; other angles
// take the nearest source pixel, so an icon's colours stay its own.
QImage rotated(const QImage& image, int hundredthsOfDegree, quint32 fillColor);

// The image reduced or widened to a depth (1, 4, 8, 16, 24, 32).
Outcome<QImage> convertedToDepth(const QImage& image, int bits);

// A colour value of the program (red in the low byte) as a QColor.
QRgb rgbOfColorValue(quint32 value);

}  // namespace gw::imaging
