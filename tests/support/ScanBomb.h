#pragma once
// A progressive JPEG that costs its decoder far more than its size: the
// last scan of an ordinary progressive picture repeated until the file
// holds the number of scans asked. Every scan makes the decoder go over
// the whole picture again.

#include <QByteArray>
#include <QSize>

namespace gw::test {

QByteArray scanBombJpeg(QSize size, int scans);

}  // namespace gw::test
