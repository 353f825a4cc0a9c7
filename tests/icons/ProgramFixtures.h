#pragma once
// Programs and libraries with icon resources for the tests: PE32 and PE32+
// libraries (IconLibrary.h), and a 16-bit NE file built byte by byte.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include "IconLibrary.h"

namespace gw::test {

// A 32 x 32 picture of one colour whose top-left 8 x 8 square is clear.
QImage solidIcon(const QColor& colour, int side = 32);

// An NE file whose icon groups each hold the given images (icon DIBs or
// PNG streams), the images numbered from 1 in order.
QByteArray neFile(const QList<QList<QByteArray>>& groups);

// The file offset of the ".rsrc" section of a PE file, -1 when none.
qint64 resourceSectionOffset(const QByteArray& pe);

}  // namespace gw::test
