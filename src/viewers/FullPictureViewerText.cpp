/*
 * Builds the viewer's title from plain values: the byte count is grouped first and set into the
 * information text, which is then joined to the file name.
 */
#include "viewers/FullPictureViewerText.h"

#include <QLocale>

#include "platform/Paths.h"

namespace gw {

QString groupedByteCount(qint64 bytes) {
  if (bytes == 0) return QString();
  QString separator = QLocale().groupSeparator();
  if (separator.isEmpty()) separator = QStringLiteral(",");
  const bool negative = bytes < 0;
  QString digits = QString::number(negative ? -bytes : bytes);
  // Going from the right keeps the positions still to come valid: 921654 gets its separator at 3,
  // and the loop ends at 0, so none leads.
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, separator);
  return negative ? QLatin1Char('-') + digits : digits;
}

QString fullPictureInfoText(int width, int height, int bitsPerPixel, qint64 bytes) {
  return QStringLiteral("(%1x%2) (%3 bpp) (%4 bytes)")
      .arg(width)
      .arg(height)
      .arg(bitsPerPixel)
      .arg(groupedByteCount(bytes));
}

QString fullPictureTitle(const QString& path, const QString& infoText) {
  return fileNameOfPath(path) + QStringLiteral("  ") + infoText;
}

}  // namespace gw
