/*
 * Builds the album's status texts, the counts here and the image lines through the shared
 * formatters, whose std::string results are converted as UTF-8.
 */
#include "album/AlbumTexts.h"

#include "icons/resources/ImageInformationText.h"

namespace gw {

QString countText(qint64 count, const QString& singular, const QString& plural) {
  // Zero takes the singular too: 0 gives "0 file", 2 gives "2 files". The words bring their own
  // leading space.
  return QString::number(count) + (count < 2 ? singular : plural);
}

QString filesCountText(qint64 count) { return countText(count, QStringLiteral(" file"), QStringLiteral(" files")); }

QString imagesCountText(qint64 count) { return countText(count, QStringLiteral(" image"), QStringLiteral(" images")); }

QString iconsInText(qint64 iconCount, const QString& programFileName) {
  // The file name follows directly, so both forms must end in a space.
  return countText(iconCount, QStringLiteral(" icon in "), QStringLiteral(" icons in ")) + programFileName;
}

QString iconsMaybeInText(qint64 iconCount, const QString& programFileName) {
  return QString::number(iconCount) + QStringLiteral(" icon(s) in ") + programFileName;
}

QString colourCountText(int bitsPerPixel) { return QString::fromStdString(colourCountDigits(bitsPerPixel)); }

QString imageInformationLine(int width, int height, int bitsPerPixel, qint64 sizeBytes) {
  return QString::fromStdString(imageInformationText(width, height, bitsPerPixel, sizeBytes));
}

QString unrecognizedImageLine(qint64 sizeBytes) { return QString::fromStdString(unrecognizedImageText(sizeBytes)); }

}  // namespace gw
