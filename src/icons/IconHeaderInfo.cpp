#include "icons/IconHeaderInfo.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

#include "icons/ByteReader.h"
#include "platform/Paths.h"

namespace gw {

namespace {

constexpr int kHeaderBytesRead = 118;  // up to the word at offset 116
constexpr int kOverflow = 6;

// Groups decimal digits by three with commas: "1234567" -> "1,234,567".
QString groupDigits(const QString& digits) {
  QString grouped;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) grouped += QLatin1Char(',');
    grouped += digits[i];
  }
  return grouped;
}

// 2 to the power b written with "###,###". The power is exact for every b
// whose result a double holds (b up to 1023); negative powers are below one
// half and print as nothing, as 0 does.
Outcome<QString> colours(int b) {
  if (b < 0) return QString();
  if (b > 1023) return Failure::of(kOverflow, QStringLiteral("Overflow"));
  std::vector<int> digits{1};  // least significant first
  for (int i = 0; i < b; ++i) {
    int carry = 0;
    for (int& d : digits) {
      const int v = d * 2 + carry;
      d = v % 10;
      carry = v / 10;
    }
    if (carry) digits.push_back(carry);
  }
  QString text;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) text += QChar(u'0' + *it);
  return groupDigits(text);
}

}  // namespace

QString formatThousands(qint64 value) {
  if (value == 0) return QString();
  if (value < 0) return QLatin1Char('-') + groupDigits(QString::number(-value));
  return groupDigits(QString::number(value));
}

bool usesIconHeaderReader(const QString& path) {
  return extensionOf(path) == QLatin1String("ico") && fileNameOfPath(path).size() != 3;
}

Outcome<QString> describeIconHeader(const QByteArray& header, qint64 fileSize) {
  // Bytes beyond the end of a short file read as 0, as a read past the end
  // of the file leaves the value it fills at 0.
  QByteArray padded = header.left(kHeaderBytesRead);
  padded.resize(kHeaderBytesRead, '\0');
  const ByteReader in(padded);
  const int w0 = in.u8(6), h0 = in.u8(7);
  const int w1 = in.u8(22), h1 = in.u8(23);
  const int w2 = in.u8(38), h2 = in.u8(39);
  const int b1 = in.i16(36), b2 = in.i16(52), b6 = in.i16(116);
  const QString size = formatThousands(fileSize) + QStringLiteral(" bytes");
  auto single = [&](int bits) -> Outcome<QString> {
    Outcome<QString> c = colours(bits);
    if (!c) return c.failure();
    return QStringLiteral("(%1x%2x%3) ").arg(w0).arg(h0).arg(*c) + size;
  };
  if (b1 != 0) return single(b1);
  if (b2 != 0) return single(b2);
  if (w1 == 32 && w2 == 48) {
    Outcome<QString> c = colours(b6);
    if (!c) return c.failure();
    return QStringLiteral("(%1x%2) (%3x%4) (%5x%6) x%7 ").arg(w0).arg(h0).arg(w1).arg(h1).arg(w2).arg(h2).arg(*c) +
           size;
  }
  return QStringLiteral("UNRECOGNIZED ICON FORMAT");
}

Outcome<QString> sGetImageInfo_Icon(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return Failure::of(err::FileNotFound);
  QFile file(path);
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) return Failure::of(err::PathFileAccess);
  const QByteArray header = file.read(kHeaderBytesRead);
  const qint64 size = file.size();
  file.close();
  return describeIconHeader(header, size);
}

}  // namespace gw
