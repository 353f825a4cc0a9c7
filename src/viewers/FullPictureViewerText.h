#pragma once
// The texts of the full picture viewer's title: the file name, two blanks,
// then "(640x480) (24 bpp) (921,654 bytes)".

#include <QString>

namespace gw {

// The length with thousands grouped by the locale's separator; nothing at
// all for 0 ("#,##").
QString groupedByteCount(qint64 bytes);

// "(W x H) (B bpp) (N bytes)" without blanks inside the parentheses.
QString fullPictureInfoText(int width, int height, int bitsPerPixel, qint64 bytes);

// The name after the last '/' (the whole path when there is none), two
// blanks, and the information text.
QString fullPictureTitle(const QString& path, const QString& infoText);

}  // namespace gw
