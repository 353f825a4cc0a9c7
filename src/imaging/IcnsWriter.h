#pragma once
// An Apple icon file (".icns") holding one picture at the sizes of an icon
// set that the format has a place for: 16, 32, 64, 128 and 256 pixels as
// PNG streams ("icp4", "icp5", "icp6", "ic07", "ic08"), 48 pixels as
// run-length RGB with an 8-bit alpha mask ("ih32" and "h8mk"), the only
// kind of 48-pixel entry there is.

#include <QByteArray>
#include <QImage>
#include <QList>

#include "imaging/IconSizes.h"
#include "platform/Failure.h"

namespace gw::imaging {

// The sizes of kIconSizes that an Apple icon holds.
const QList<int>& icnsSizes();

// The sizes of the set an Apple icon can hold are written; 380 when none is.
Outcome<QByteArray> encodeIcns(const QImage& source, const QList<int>& sizes);
// The same from a picture made for each side (IconSizes.h); the sides the
// format has no place for are left out.
Outcome<QByteArray> encodeIcns(const IconSetPictures& pictures);

}  // namespace gw::imaging
