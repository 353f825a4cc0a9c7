#include "album/AlbumTexts.h"

#include <algorithm>

#include "icons/IconHeaderInfo.h"

namespace gw {

QString countText(qint64 count, const QString& singular, const QString& plural) {
  return QString::number(count) + (count < 2 ? singular : plural);
}

QString filesCountText(qint64 count) { return countText(count, QStringLiteral(" file"), QStringLiteral(" files")); }

QString imagesCountText(qint64 count) { return countText(count, QStringLiteral(" image"), QStringLiteral(" images")); }

QString iconsInText(qint64 iconCount, const QString& programFileName) {
  return countText(iconCount, QStringLiteral(" icon in "), QStringLiteral(" icons in ")) + programFileName;
}

QString iconsMaybeInText(qint64 iconCount, const QString& programFileName) {
  return QString::number(iconCount) + QStringLiteral(" icon(s) in ") + programFileName;
}

QString colourCountText(int bitsPerPixel) {
  // Decimal digits of 2^bits by doubling, so 48- and 64-bit images print
  // their true number of colours too.
  const int bits = std::clamp(bitsPerPixel, 0, 256);
  QString digits = QStringLiteral("1");  // least significant digit first
  for (int i = 0; i < bits; ++i) {
    int carry = 0;
    for (QChar& digit : digits) {
      const int doubled = (digit.unicode() - '0') * 2 + carry;
      digit = QChar('0' + doubled % 10);
      carry = doubled / 10;
    }
    if (carry) digits.append(QChar('0' + carry));
  }
  QString grouped;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && i % 3 == 0) grouped.prepend(QLatin1Char(','));
    grouped.prepend(digits[i]);
  }
  return grouped;
}

QString imageInformationLine(int width, int height, int bitsPerPixel, qint64 sizeBytes) {
  return QStringLiteral("(%1x%2x%3) %4 bytes")
      .arg(width)
      .arg(height)
      .arg(colourCountText(bitsPerPixel), formatThousands(sizeBytes));
}

QString unrecognizedImageLine(qint64 sizeBytes) {
  return QStringLiteral("Unrecognized image! (") + formatThousands(sizeBytes) + QStringLiteral(" bytes)");
}

}  // namespace gw
