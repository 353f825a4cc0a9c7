#pragma once
// Turning any image into the pixels of a given depth before it is written.
// 1 bit: black and white, error-diffusion dithered (black and white pixels
// stay exact). 4 bits: the 16 standard VGA colours, nearest colour. 8 bits:
// the image's own colours when it has at most 256, otherwise the 256-colour
// palette libimagequant chooses for the picture, with error-diffusion
// dithering; one reduction, so a writer uses the result's indexes and
// colour table as they are. Transparent areas are laid on white first for
// every depth without an alpha channel.

#include <QImage>
#include <QList>
#include <QRgb>

namespace gw::imaging {

// The fixed palettes: black and white (1 bit), the VGA colours (4 bits).
const QList<QRgb>& blackAndWhitePalette();
const QList<QRgb>& vgaPalette();

// An opaque copy: transparent pixels laid on white.
QImage flattenedOnWhite(const QImage& image);

// A Format_Indexed8 image whose indexes are below 2^bits and whose colour
// table holds exactly 2^bits entries (unused ones black). bits: 1, 4 or 8.
// Null when the picture is null or memory runs out.
QImage toPaletteImage(const QImage& image, int bits);

// Opaque RGB pixels (Format_RGB32) for 16- and 24-bit writers.
QImage toOpaqueRgb(const QImage& image);

// Non-premultiplied ARGB (Format_ARGB32) for 32-bit writers.
QImage toArgb(const QImage& image);

// The same from a palette made for the picture at every depth: its own
// colours when it has at most 2^bits, otherwise the 2^bits colours
// libimagequant chooses for it (as at 8 bits above).
QImage toOwnPaletteImage(const QImage& image, int bits);

// The palette index of a pixel of a toPaletteImage result.
inline int paletteIndex(const QImage& image, int x, int y) { return image.constScanLine(y)[x]; }

}  // namespace gw::imaging
