#pragma once
// The colour-depth prompt asked before an icon is written, and the step that
// saves a screen capture ("glyphtmp.bmp") as an icon or a bitmap.

#include <QString>
#include <optional>

#include "platform/Failure.h"
#include "settings/AppContext.h"

namespace gw {

// The "COLOR DEPTH" text-entry box. 0 when the answer is empty (or the box
// is cancelled), otherwise 4, 8, 16 or 24. Any other answer beeps and shows
// "Invalid entry." with Retry (ask again) and Cancel (gives 8).
int GetColorDepth(AppContext& context, int defaultDepth);

// How an answer of the colour-depth box reads, without the box: the number
// the text begins with, rounded half to even; nullopt when it is outside the
// signed 16-bit range. Exposed for tests and for the command line.
std::optional<int> readDepthAnswer(const QString& answer);

// Asks through the shared save dialog (icon or bitmap, default extension
// "ICO;BMP") and writes the capture in bitmapPath: BMPtoICO for a name
// ending in "ico", a copy of the bitmap for "bmp", nothing otherwise.
// Cancel writes nothing and is not a failure.
Status CaptureBMPtoICO(AppContext& context, const QString& bitmapPath);

}  // namespace gw
