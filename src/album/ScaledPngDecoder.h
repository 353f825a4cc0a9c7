#pragma once
// PNG decoding straight to a reduced size: libspng decodes one row at a
// time and each row is averaged into the smaller picture as it comes, so the
// full-size picture is never held (a 3840 x 2160 PNG costs one row of
// memory, not 32 MiB) and no full-size copy is made or converted.

#include <QImage>
#include <QSize>
#include <functional>
#include <optional>

namespace gw {

struct ScaledPng {
  QImage picture;  // at the size asked for: RGB32 when opaque, else ARGB32
  QSize fullSize;
};

// The size wanted for a picture of the given full size.
using SizeFit = std::function<QSize(QSize fullSize)>;

// Decodes the PNG file at path to the size fit gives. nullopt when the file
// is no PNG this decoder takes (another signature, an interlaced image, a
// damaged stream, a size over the pixel limit): the caller's other readers
// then decide what the file is.
std::optional<ScaledPng> decodeScaledPng(const QString& path, const SizeFit& fit);

// The picture reduced to size by the same area average, one row at a time
// in the calling thread. Qt's own smooth scaling and format conversion of a
// large picture start threads, whose stacks a helper's memory limit may
// not hold (Qt then waits for them for ever).
QImage areaAveraged(const QImage& picture, QSize size);

}  // namespace gw
