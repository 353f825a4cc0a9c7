#pragma once
// The picture of one sheet cell, as the album shows it: an icon file at its
// own size on the work surface's colour, any other image fitted into 34 x 34
// pixels, an icon of a program drawn on a blank 32 x 32 surface.

#include <QColor>
#include <QImage>
#include <QString>

#include "icons/IconFile.h"
#include "platform/Failure.h"

namespace gw {

// A file that is not an image, or whose data no reader can decode (a text
// file among all files, a broken icon), is an invalid picture (481), as the
// album reads it "Unrecognized image!"; other failures (a file gone, no
// access) stay what they are.
Failure sheetFailureOf(const Failure& failure);

Outcome<QImage> sheetPictureOfFile(const QString& path, const QColor& surface);
// An icon of a program on a blank 32 x 32 surface; the surface stays blank
// when the icon could not be had (the failure says why).
Outcome<QImage> sheetPictureOfIcon(const Outcome<IconImage>& icon, const QColor& surface);

}  // namespace gw
