#pragma once
// Icon files from outside are read by the decoding helper
// (imaging/PictureDecode.h): the program's icon reader runs there, and only
// its pixels come back, so a decoder that aborts on an icon's PNG image
// costs that file, never the program. The helper's side answers the icon
// requests with the same reader.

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

// The decoding helper's answer to a request, the icon requests included.
Outcome<imaging::DecodeResult> answerDecodeRequestWithIcons(const imaging::DecodeRequest& request);

// imaging::runDecodeHelper answering with answerDecodeRequestWithIcons.
std::optional<int> runDecodeHelperWithIcons(const QStringList& arguments);

}  // namespace gw
