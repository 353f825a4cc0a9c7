/*
 * Packs a row with PackBits and unpacks it again. A header byte h from 0 to 127 is followed by h +
 * 1 literal bytes, one from -127 to -1 by a single byte to repeat 1 - h times.
 */
#include "imaging/PackBits.h"

namespace gw::imaging {

QByteArray packBits(const QByteArray& row) {
  QByteArray out;
  qsizetype i = 0;
  const qsizetype n = row.size();
  while (i < n) {
    qsizetype run = 1;
    while (i + run < n && run < 128 && row[i + run] == row[i]) ++run;
    if (run >= 2) {
      // Four bytes of 9 become -3 (0xFD) and 9.
      out.append(char(1 - run));
      out.append(row[i]);
      i += run;
      continue;
    }
    // Literal bytes up to the next run of three or more.
    qsizetype literal = 0;
    while (i + literal < n && literal < 128) {
      if (i + literal + 2 < n && row[i + literal] == row[i + literal + 1] && row[i + literal] == row[i + literal + 2])
        break;
      ++literal;
    }
    if (literal == 0) literal = 1;
    out.append(char(literal - 1));
    out.append(row.mid(i, literal));
    i += literal;
  }
  return out;
}

bool unpackBits(const QByteArray& data, qsizetype& at, qsizetype length, QByteArray& row) {
  row.clear();
  while (row.size() < length) {
    if (at >= data.size()) return false;
    // Read as signed, -128 matches neither branch below, so it is skipped as a header without
    // data.
    const int header = qint8(data[at++]);
    if (header >= 0) {
      const qsizetype count = header + 1;
      // Both limits are tested before anything is appended, so the row never grows past length.
      if (at + count > data.size() || row.size() + count > length) return false;
      row.append(data.constData() + at, count);
      at += count;
    } else if (header != -128) {
      const qsizetype count = 1 - header;
      if (at >= data.size() || row.size() + count > length) return false;
      row.append(count, data[at++]);
    }
  }
  return true;
}

}  // namespace gw::imaging
