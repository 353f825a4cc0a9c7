#pragma once
// The picture sizes an icon set may hold (the multi-size icon file and the
// Apple icon), the set chosen by default, and the text form of a set
// ("16,32,48,256") used by the setting and the command line. A set also
// travels as a bit mask (bit i = kIconSizes[i]) in the quality factor of the
// save operation, where the icon-set format codes have no quality of their
// own.

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <array>
#include <optional>

#include "platform/Failure.h"

namespace gw::imaging {

inline constexpr std::array<int, 10> kIconSizes{16, 20, 24, 32, 40, 48, 64, 96, 128, 256};

// 16, 24, 32, 48, 64, 128 and 256: what current desktops ask an icon for.
const QList<int>& defaultIconSizes();

// The sizes of a text such as "16, 32,48": ascending, each once; nullopt
// when the text is empty or names a size outside kIconSizes.
std::optional<QList<int>> parseIconSizes(const QString& text);
QString iconSizesText(const QList<int>& sizes);

// Sizes <-> bit mask; a mask of 0 (no quality given) is the default set.
int iconSizeMask(const QList<int>& sizes);
QList<int> iconSizesOfMask(int mask);

// The source fitted into a side x side square keeping its proportions,
// centred on transparency, resampled once from the source: area averaging
// when shrinking, bilinear when enlarging, on premultiplied pixels so that
// transparent neighbours do not darken the edges. Format_ARGB32.
QImage iconPictureAt(const QImage& source, int side);

// The pictures of an icon set, by side, each side x side: resampled from
// one source, or rendered from a scalable picture at each side.
using IconSetPictures = QMap<int, QImage>;
// The source fitted into each side (iconPictureAt), resampled from one
// premultiplied copy; sides outside kIconSizes are kept (the writers
// refuse them).
IconSetPictures iconSetPicturesOf(const QImage& source, const QList<int>& sizes);

// An ARGB picture as an RGBA PNG stream, as icon files embed them.
Outcome<QByteArray> pngOfPicture(const QImage& picture);

}  // namespace gw::imaging
