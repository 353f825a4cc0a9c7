/*
 * Measures and draws vector pictures. Both probeScalable and renderScalable begin with parsed,
 * which makes the document self-contained, loads it and finds its size, so the two agree on which
 * files are valid and how large they are.
 */
#include "imaging/ScalableDecoder.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

#include "imaging/ImagingLimits.h"
#include "imaging/SvgSelfContained.h"

namespace gw::imaging {

namespace {

// A view box under half a pixel rounds to 0 here, which parsed then refuses.
QSize intrinsicSize(const QSvgRenderer& renderer) {
  const QSize size = renderer.defaultSize();
  if (size.width() > 0 && size.height() > 0) return size;
  const QRectF box = renderer.viewBoxF();
  return QSize(int(std::lround(box.width())), int(std::lround(box.height())));
}

// On success the caller's renderer is left loaded and ready to draw. It is given only the
// self-contained document, not the file's own bytes.
Outcome<QSize> parsed(QSvgRenderer& renderer, const QByteArray& file) {
  const Outcome<QByteArray> document = selfContainedSvg(file);
  if (!document) return document.failure();
  if (!renderer.load(*document)) return Failure::of(err::NotAnImage);
  const QSize size = intrinsicSize(renderer);
  if (size.width() <= 0 || size.height() <= 0) return Failure::of(err::NotAnImage);
  return size;
}

}  // namespace

Outcome<HeaderFacts> probeScalable(const QByteArray& file) {
  QSvgRenderer renderer;
  const Outcome<QSize> size = parsed(renderer, file);
  if (!size) return size.failure();
  return HeaderFacts{size->width(), size->height(), kScalableBits};
}

QSize scalableRenderSize(QSize intrinsic, QSize box) {
  if (box.isEmpty() || intrinsic.isEmpty()) return intrinsic;
  // The smaller ratio makes both sides fit: 300 x 200 in a 64 x 64 box scales by 0.213 to 64 x 43.
  // The clamp keeps thin pictures visible: 1000 x 2 would round to a height of 0 and gets 1.
  const double scale = std::min(double(box.width()) / intrinsic.width(), double(box.height()) / intrinsic.height());
  const int width = std::clamp(int(std::lround(intrinsic.width() * scale)), 1, box.width());
  const int height = std::clamp(int(std::lround(intrinsic.height() * scale)), 1, box.height());
  return {width, height};
}

Outcome<QImage> renderScalable(const QByteArray& file, QSize box) {
  QSvgRenderer renderer;
  const Outcome<QSize> intrinsic = parsed(renderer, file);
  if (!intrinsic) return intrinsic.failure();
  const QSize size = scalableRenderSize(*intrinsic, box);
  // Checked on the final size, before any pixels are allocated.
  if (!withinPixelLimit(size.width(), size.height())) return Failure::of(err::NotAnImage);
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  if (picture.isNull()) return Failure::of(err::OutOfMemory);
  // A new QImage holds undefined pixels, and the drawing need not cover them all.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  // Painting must end before the image is converted.
  painter.end();
  return picture.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace gw::imaging
