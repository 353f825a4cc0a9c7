#pragma once
// The picture of one sheet cell, as the album shows it: an icon file at its
// own size on the work surface's colour, any other image fitted into 34 x 34
// pixels, an icon of a program drawn on a blank 32 x 32 surface.

#include <QColor>
#include <QImage>
#include <QString>

#include "platform/Failure.h"

namespace gw {

class ProgramIcons;

// An icon file that is not a valid icon fails as an invalid picture (481).
Outcome<QImage> sheetPictureOfFile(const QString& path, const QColor& surface);
// The surface stays blank when the icon cannot be had (the failure says why).
Outcome<QImage> sheetPictureOfIcon(const ProgramIcons& program, int index, const QColor& surface);

}  // namespace gw
