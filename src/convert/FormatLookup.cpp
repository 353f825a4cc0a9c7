/*
 * Maps a file name to its entry in the save-options list, and a format code to the extension
 * written for it. The two numbers must not be mixed: GetFormatIndex() returns a list entry, while
 * GetFormatExt() takes a format code.
 */
#include "convert/FormatLookup.h"

#include <QFileInfo>
#include <QHash>

#include "imaging/FormatTable.h"
#include "platform/Paths.h"

namespace gw {

qint16 GetFormatIndex(const QString& fileName) {
  // Built once, on the first call. "cmp" is entry 0 as well, so a result of 0 does not tell a
  // match from an unknown extension.
  static const QHash<QString, qint16> entries{
      {QStringLiteral("cmp"), 0},  {QStringLiteral("jpg"), 1},  {QStringLiteral("cal"), 3},
      {QStringLiteral("fax"), 5},  {QStringLiteral("eps"), 6},  {QStringLiteral("img"), 7},
      {QStringLiteral("pct"), 9},  {QStringLiteral("mac"), 10}, {QStringLiteral("msp"), 11},
      {QStringLiteral("bmp"), 19}, {QStringLiteral("pcx"), 13}, {QStringLiteral("png"), 14},
      {QStringLiteral("psd"), 15}, {QStringLiteral("ras"), 16}, {QStringLiteral("tga"), 17},
      {QStringLiteral("tif"), 18}, {QStringLiteral("wfx"), 20}, {QStringLiteral("wmf"), 21},
      {QStringLiteral("wpg"), 22}, {QStringLiteral("fpx"), 23}, {QStringLiteral("ico"), 24},
      {QStringLiteral("gif"), 26}};
  // Extensions of four letters for the formats added after the classic list.
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  // Tested on the whole suffix, as the table's keys have three letters: "Photo.WEBP" gives 27.
  if (suffix == QLatin1String("webp")) return 27;
  if (suffix == QLatin1String("icns")) return 28;
  return entries.value(extensionOf(fileName), 0);
}

QString GetFormatExt(qint16 formatCode) {
  const std::string_view extension = extensionOfFormatCode(formatCode);
  // The length is passed because a string_view need not end in a null character.
  return QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size()));
}

}  // namespace gw
