#include "imaging/ColourReduction.h"

#include <QPainter>

namespace gw::imaging {

const QList<QRgb>& blackAndWhitePalette() {
  static const QList<QRgb> palette{qRgb(0, 0, 0), qRgb(255, 255, 255)};
  return palette;
}

const QList<QRgb>& vgaPalette() {
  static const QList<QRgb> palette{
      qRgb(0, 0, 0),     qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
      qRgb(0, 0, 128),   qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
      qRgb(128, 128, 128), qRgb(255, 0, 0), qRgb(0, 255, 0),   qRgb(255, 255, 0),
      qRgb(0, 0, 255),   qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
  return palette;
}

QImage flattenedOnWhite(const QImage& image) {
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
  QImage opaque(image.size(), QImage::Format_RGB32);
  opaque.fill(Qt::white);
  QPainter painter(&opaque);
  painter.drawImage(0, 0, image);
  painter.end();
  return opaque;
}

QImage toOpaqueRgb(const QImage& image) { return flattenedOnWhite(image); }

QImage toArgb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

namespace {

QImage padded(QImage indexed, int bits) {
  QList<QRgb> table = indexed.colorTable();
  table.resize(1 << bits, qRgb(0, 0, 0));
  indexed.setColorTable(table);
  return indexed;
}

QImage blackAndWhite(const QImage& opaque) {
  const QImage mono = opaque.convertToFormat(QImage::Format_Mono, Qt::DiffuseDither);
  QImage indexed(opaque.size(), QImage::Format_Indexed8);
  indexed.setColorTable(blackAndWhitePalette());
  for (int y = 0; y < mono.height(); ++y) {
    uchar* out = indexed.scanLine(y);
    for (int x = 0; x < mono.width(); ++x) out[x] = qGray(mono.pixel(x, y)) >= 128 ? 1 : 0;
  }
  return indexed;
}

}  // namespace

QImage toPaletteImage(const QImage& image, int bits) {
  const QImage opaque = flattenedOnWhite(image);
  switch (bits) {
    case 1: return blackAndWhite(opaque);
    case 4: return padded(opaque.convertToFormat(QImage::Format_Indexed8, vgaPalette(), Qt::ThresholdDither), 4);
    default: return padded(opaque.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither), 8);
  }
}

}  // namespace gw::imaging
