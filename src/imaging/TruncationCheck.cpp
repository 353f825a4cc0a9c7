#include "imaging/TruncationCheck.h"

#include <QByteArray>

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

}  // namespace

bool looksComplete(ImageKind kind, QIODevice& device) {
  switch (kind) {
    case ImageKind::Jpeg: return tailHolds(device, QByteArray("\xFF\xD9", 2), 64 * 1024);
    case ImageKind::Png: return tailHolds(device, QByteArray("IEND", 4), 4096);
    default: return true;
  }
}

}  // namespace gw::imaging
