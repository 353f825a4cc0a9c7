#include "imaging/TruncationCheck.h"

#include <QByteArray>
#include <cstdlib>

#include "imaging/ByteOrder.h"
#include "imaging/ImagingLimits.h"

namespace gw::imaging {

namespace {

// Whether the marker is among the last bytes of the file (writers may
// leave some padding after it).
bool tailHolds(QIODevice& device, const QByteArray& marker, qint64 tail) {
  const qint64 size = device.size();
  const qint64 from = qMax<qint64>(0, size - tail);
  if (!device.seek(from)) return false;
  return device.read(size - from).contains(marker);
}

// An uncompressed bitmap must hold all its rows.
bool bitmapComplete(QIODevice& device) {
  if (!device.seek(0)) return false;
  const QByteArray h = device.read(54);
  if (h.size() < 26) return false;
  const quint32 infoSize = le32(h, 14);
  qint64 width = 0;
  qint64 height = 0;
  int bits = 0;
  quint32 compression = 0;
  if (infoSize == 12) {
    width = le16(h, 18);
    height = le16(h, 20);
    bits = le16(h, 24);
  } else {
    width = qint32(le32(h, 18));
    height = std::llabs(qint64(qint32(le32(h, 22))));
    bits = le16(h, 28);
    compression = le32(h, 30);
  }
  if (compression != 0 && compression != 3 && compression != 6) return true;  // run-length: the decoder checks
  if (!withinPixelLimit(width, height) || bits <= 0 || bits > 64) return false;
  const qint64 rowBytes = ((width * bits + 31) / 32) * 4;
  return device.size() >= qint64(le32(h, 10)) + rowBytes * height;
}

}  // namespace

bool looksComplete(ImageKind kind, QIODevice& device) {
  switch (kind) {
    case ImageKind::Jpeg: return tailHolds(device, QByteArray("\xFF\xD9", 2), 64 * 1024);
    case ImageKind::Png: return tailHolds(device, QByteArray("IEND", 4), 4096);
    case ImageKind::Bmp: return bitmapComplete(device);
    default: return true;
  }
}

}  // namespace gw::imaging
