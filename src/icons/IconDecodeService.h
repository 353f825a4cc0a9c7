#pragma once
// Icon files from outside are read by the decoding helper
// (imaging/PictureDecode.h): the program's icon reader runs there, and only
// its pixels come back, so a decoder that aborts on an icon's PNG image
// costs that file, never the program. The icons inside programs and
// libraries are read there too, by the reader of their resources. The
// helper's side answers the icon requests with the same readers.

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <optional>

#include "icons/IconFile.h"
#include "imaging/DecodeRequest.h"

namespace gw {

// readIconFile in the helper: the same image, mask, depth and failures.
Outcome<IconImage> readIconFileOutside(const QString& path);

// The picture an icon set is made from, decoded in the helper: of an icon
// file its largest image (not the 32 x 32 one the album shows) with its
// transparency, of any other file the picture, no larger than largestSide.
Outcome<QImage> iconSetSourceOutside(const QString& path, int largestSide);

// ProgramIcons read in the helper: the number of icons (the failures of
// ProgramIcons::open), icon index as ProgramIcons::icon gives it, and icon
// group index as ProgramIcons::iconGroupFile gives it.
Outcome<int> programIconCountOutside(const QString& programPath);
Outcome<IconImage> programIconOutside(const QString& programPath, int index);
Outcome<QByteArray> iconGroupFileOutside(const QString& programPath, int index);

// The decoding helper's answer to a request, the icon requests included.
Outcome<imaging::DecodeResult> answerDecodeRequestWithIcons(const imaging::DecodeRequest& request);

// imaging::runDecodeHelper answering with answerDecodeRequestWithIcons.
std::optional<int> runDecodeHelperWithIcons(const QStringList& arguments);

}  // namespace gw
