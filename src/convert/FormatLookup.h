#pragma once
// The conversion's two look-ups: the entry of the save-options list that
// matches a target's extension, and the extension a format code writes.

#include <QString>
#include <QtGlobal>

namespace gw {

// By the last three characters of the name, lower-cased; 0 ("LEAD") for any
// extension without an entry of its own. "gif" goes to the "GIF" entry and
// the whole extensions "webp" and "icns" to theirs (a ".gif" target used to
// open on "LEAD", which cannot write anything).
qint16 GetFormatIndex(const QString& fileName);

// The extension without a dot, or empty for a code without one.
QString GetFormatExt(qint16 formatCode);

}  // namespace gw
