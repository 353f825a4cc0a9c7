#pragma once
// Where the scanner window shows the scan inside its box: the whole picture,
// as large as it fits, proportions kept, from the box's top-left corner.

#include <QRect>
#include <QSize>

namespace gw {

QRect fitImageToBox(QSize image, QSize box);

}  // namespace gw
