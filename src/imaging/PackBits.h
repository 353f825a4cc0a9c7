#pragma once
// PackBits run-length coding (MacPaint, PICT rows).

#include <QByteArray>

namespace gw::imaging {

QByteArray packBits(const QByteArray& row);
// Unpacks exactly `length` bytes from data at `at` (moved past what was
// read); false when the data ends early or a run overshoots.
bool unpackBits(const QByteArray& data, qsizetype& at, qsizetype length, QByteArray& row);

}  // namespace gw::imaging
