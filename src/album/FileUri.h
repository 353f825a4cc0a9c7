#pragma once
// The "file://" URI of a local file, escaped exactly as GLib escapes file
// names (g_filename_to_uri), so that the thumbnails of the shared cache are
// named as GNOME's programs name them.

#include <QByteArray>

namespace gw {

// absoluteName: the file's absolute name as the file system holds its
// bytes (any bytes, not necessarily UTF-8).
QByteArray fileUriOf(const QByteArray& absoluteName);

}  // namespace gw
