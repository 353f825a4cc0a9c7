#pragma once
// Small hand-made bitmaps, icon images and icon files for the icon tests.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace gw::test {

// Little-endian writers.
void put16(QByteArray& bytes, qsizetype at, quint16 value);
void put32(QByteArray& bytes, qsizetype at, quint32 value);

// A bitmap file with the 14-byte file header, the 40-byte information
// header, a full colour table at 4 and 8 bits, and width x height pixel
// rows whose bytes count up from a seed, so that any misplaced byte shows.
struct BitmapShape {
  int bits = 24;
  int width = 32;
  int height = 32;
  quint32 compression = 0;
  int gapBeforePixels = 0;  // extra bytes between colour table and rows
};
QByteArray bitmapFile(const BitmapShape& shape);

// A picture with distinct colours, some pixels transparent (alpha 0) when
// asked: the test pattern of the icon reader tests. At most `colours`
// different colours, all opaque pixels distinct from black.
QImage patternImage(int width, int height, int colours, bool withTransparency);

// An icon image (information header, colour table, XOR and AND rows) at
// 1, 4, 8, 16 (5-5-5), 24 or 32 bits per pixel; the AND mask from alpha.
// At 32 bits the alpha is kept. Transparent pixels are stored black.
QByteArray iconDib(const QImage& image, int bits);
QByteArray pngBytes(const QImage& image);
// An icon file holding those images (DIBs or PNG streams) in order.
QByteArray iconFile(const QList<QByteArray>& images);

// The picture as the icon reader should give it for display: fully
// transparent where alpha < 128 (colour dropped), else opaque.
QImage expectedArgb(const QImage& image);

}  // namespace gw::test
