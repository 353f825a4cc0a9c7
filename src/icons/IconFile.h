#pragma once
// Reading icon files (".ico") and writing the editor's 4-bit icon with its
// mask. The reader checks every count, size and offset against the file.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include "platform/Failure.h"

namespace gw {

// One icon image as the XOR colour image and the AND mask.
//  color: Format_RGB32, or Format_ARGB32 for images that carry alpha
//         (32-bit and PNG entries).
//  mask:  Format_Mono, same size, colour table {black, white}; white (index
//         1) = transparent, black (index 0) = opaque.
struct IconImage {
  QImage color;
  QImage mask;
  int bitsPerPixel = 0;  // of the entry read (1, 4, 8, 16, 24, 32)
  bool isNull() const { return color.isNull(); }
};

// One entry of an icon directory, as checked against the file.
struct IconEntryInfo {
  int width = 0;  // decoded width (the directory's 0 reads as 256)
  int height = 0;
  int bitsPerPixel = 0;
  bool png = false;
};

// The entry the picture loader takes: 32 x 32 when there is one (the most
// colours first), else the nearest size (the larger on a tie), -1 when none.
int chooseIconEntry(const QList<IconEntryInfo>& entries);

// The directory of icon (or cursor) file bytes; a failure (321) when the
// header or any entry is not within the file.
Outcome<QList<IconEntryInfo>> readIconDirectory(const QByteArray& bytes);

// Decodes the chosen entry of icon file bytes, scaled to 32 x 32 when it is
// another size. Failures: 321 for anything malformed.
Outcome<IconImage> decodeIconFile(const QByteArray& bytes);
// Decodes one entry, at its own size.
Outcome<IconImage> decodeIconEntry(const QByteArray& bytes, int index);
// Decodes one DIB (information header + colour table + XOR rows + AND rows)
// at the size the header says (height counting both planes).
Outcome<IconImage> decodeIconDib(const QByteArray& dib);

// Reads an icon file: 53 when missing, 75 when unreadable, 321 when not a
// valid icon.
Outcome<IconImage> readIconFile(const QString& path);

// The icon with transparency for display: mask white becomes transparent
// (an inverting pixel, mask white over a non-black colour, shows its colour
// as it would on black). Images with their own alpha keep it.
QImage iconToArgb(const IconImage& icon);
// The icon drawn on a background colour as the platform draws icons: mask
// black shows the colour, mask white shows background XOR colour.
QImage drawIconOn(const IconImage& icon, const QColor& background);

// The 16 colours of the standard 4-bit palette, in file order.
const QList<QRgb>& standardPalette16();

// The bytes of a single-image 32 x 32 icon at 4 bits per pixel with its
// mask: colours reduced to the nearest of the standard 16; a mask pixel that
// is exactly white is transparent, any other opaque. color and mask must be
// 32 x 32 (larger ones are cut to their top-left 32 x 32).
QByteArray encodeIcon4WithMask(const QImage& color, const QImage& mask);
// Writes that icon beside path and renames it over path when complete.
Status writeIcon4WithMask(const QImage& color, const QImage& mask, const QString& path);

}  // namespace gw
