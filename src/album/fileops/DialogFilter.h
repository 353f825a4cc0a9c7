#pragma once
// The save-dialog filter the copy and move commands offer for a file, by
// its three-letter extension.

#include <QString>

namespace gw {

// "Icon (*.ico)|*.ico" for "ico", ...; empty (the dialog shows all files)
// for any extension without an entry, "gif" among them.
QString GetDialogFilter(const QString& extension);

}  // namespace gw
