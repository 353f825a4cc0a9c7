#pragma once
// Inflating a gzip stream (compressed SVG) in memory, refused once the
// output would pass a limit, so that a small file cannot expand into
// gigabytes.

#include <QByteArray>
#include <optional>

namespace gw::imaging {

inline bool isGzip(const QByteArray& data) { return data.startsWith("\x1F\x8B"); }

// nullopt when the stream is damaged, truncated or inflates past limitBytes.
std::optional<QByteArray> inflateGzip(const QByteArray& data, qint64 limitBytes);

}  // namespace gw::imaging
