#pragma once
// The colour shown behind images in the album (around thumbnails and
// through transparent icon pixels), chosen with the colour dialog and kept
// in the settings as decimal text (red in the low byte).

#include <QColor>
#include <functional>

#include "settings/AppContext.h"

namespace gw {

QColor colorFromStored(quint32 value);
quint32 storedFromColor(const QColor& color);

// "Image &Background Color": asks for a colour; on a choice sets
// ImgBackColor, hands the colour to apply (the work picture and all 60
// slots) and stores it. False when the dialog was cancelled.
bool mnuImgBackColor_Click(AppContext& context, const std::function<void(const QColor&)>& apply);

}  // namespace gw
