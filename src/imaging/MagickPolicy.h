#pragma once
// The coders Magick++ may use, set as its security policy in code: every
// coder is denied except the raster coders of the allow-list, delegates
// (outside programs such as Ghostscript) are denied, and so are "@file"
// indirections. A system policy file may deny more, never allow more: the
// check after applying proves that none of the coders that read other
// files, run programs or interpret text can be reached.

#include <QStringList>

#include "platform/Failure.h"

namespace gw::imaging {

// The coders of the allow-list (Magick names, upper case).
const QStringList& allowedMagickCoders();
// Coders that must never be reachable; the check tests each of them.
const QStringList& forbiddenMagickCoders();

// True when Magick++ would refuse the coder for reading (or cannot be used).
bool magickCoderDenied(const QString& coder);

}  // namespace gw::imaging
