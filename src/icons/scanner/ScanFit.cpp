#include "icons/scanner/ScanFit.h"

#include <algorithm>

namespace gw {

QRect fitImageToBox(QSize image, QSize box) {
  const qint64 w = image.width(), h = image.height();
  const qint64 boxWidth = box.width(), boxHeight = box.height();
  if (w <= 0 || h <= 0 || boxWidth <= 0 || boxHeight <= 0) return QRect();
  // Full height when the picture is at least as tall as the box in
  // proportion, else full width; divisions drop the remainder.
  if (boxHeight * w <= boxWidth * h) return QRect(0, 0, int(std::max<qint64>(1, boxHeight * w / h)), int(boxHeight));
  return QRect(0, 0, int(boxWidth), int(std::max<qint64>(1, boxWidth * h / w)));
}

}  // namespace gw
