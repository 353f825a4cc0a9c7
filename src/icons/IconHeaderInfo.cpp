/*
 * Describes an icon file in one line from its leading bytes and total size. sGetImageInfo_Icon
 * reads both and passes them to describeIconHeader, which leaves the wording to
 * describeIconHeaderBytes and converts the result.
 */
#include "icons/IconHeaderInfo.h"

#include <QFile>
#include <QFileInfo>

#include "icons/resources/IconHeaderText.h"
#include "platform/Paths.h"

namespace gw {

namespace {

constexpr int kOverflow = 6;

}  // namespace

QString formatThousands(qint64 value) { return QString::fromStdString(thousandsText(value)); }

bool usesIconHeaderReader(const QString& path) {
  return extensionOf(path) == QLatin1String("ico") && fileNameOfPath(path).size() != 3;
}

Outcome<QString> describeIconHeader(const QByteArray& header, qint64 fileSize) {
  const IconHeaderText line = describeIconHeaderBytes(ByteReader(header), fileSize);
  if (line.overflow) return Failure::of(kOverflow, QStringLiteral("Overflow"));
  return QString::fromStdString(line.text);
}

Outcome<QString> sGetImageInfo_Icon(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return Failure::of(err::FileNotFound);
  QFile file(path);
  // A folder passes the exists() test above, so it is turned away here with 75, not 53.
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) return Failure::of(err::PathFileAccess);
  const QByteArray header = file.read(kIconHeaderBytesRead);
  const qint64 size = file.size();
  file.close();
  return describeIconHeader(header, size);
}

}  // namespace gw
