#include "ScanBomb.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace gw::test {

QByteArray scanBombJpeg(QSize size, int scans) {
  // A flat picture: its last scan, a refinement of coefficients that are
  // all zero, is a few bytes, so the file stays small.
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(qRgb(90, 140, 200));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(true);
  writer.setQuality(90);
  if (!writer.write(picture)) return {};
  const QByteArray jpeg = buffer.data();
  // Entropy-coded data stuffs every 0xFF byte, so FF DA is always a scan's
  // start marker; the last scan runs to the end-of-image marker.
  const QByteArray startOfScan("\xFF\xDA", 2);
  const qsizetype end = jpeg.size() - 2;
  const qsizetype last = jpeg.lastIndexOf(startOfScan);
  if (last < 0 || !jpeg.endsWith("\xFF\xD9")) return {};
  const int written = int(jpeg.count(startOfScan));
  const QByteArray scan = jpeg.mid(last, end - last);
  QByteArray bomb = jpeg.left(end);
  bomb.reserve(end + scan.size() * qMax(0, scans - written) + 2);
  for (int i = written; i < scans; ++i) bomb += scan;
  return bomb + QByteArray("\xFF\xD9", 2);
}

}  // namespace gw::test
