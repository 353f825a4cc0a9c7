#pragma once
// The album's status texts and colours: the count line after each filter
// command, the information line of a decoded image and the line of a file
// that cannot be decoded.

#include <QColor>
#include <QString>

namespace gw {

// "1 image", "2 images": the singular below 2.
QString countText(qint64 count, const QString& singular, const QString& plural);
// "5 files" / "1 file" (filters 3 and 4, "Show &All Files", "Show &Only...").
QString filesCountText(qint64 count);
// "3 images" / "1 image" (filter 1 and the folder chooser's OK).
QString imagesCountText(qint64 count);
// "12 icons in shell.dll" / "1 icon in x.exe" (filter 2's command).
QString iconsInText(qint64 iconCount, const QString& programFileName);
// "12 icon(s) in shell.dll" (the icon count of a chosen program).
QString iconsMaybeInText(qint64 iconCount, const QString& programFileName);

// The information line's formatter (icons/resources/ImageInformationText.h):
// 2 to the power bits with thousands separators ("16", "16,777,216").
QString colourCountText(int bitsPerPixel);
// "(640x480x256) 12,345 bytes".
QString imageInformationLine(int width, int height, int bitsPerPixel, qint64 sizeBytes);
// "Unrecognized image! (12,345 bytes)".
QString unrecognizedImageLine(qint64 sizeBytes);

// Colours of the two status lines.
struct StatusColors {
  QColor background;
  QColor text;
};
namespace status {
inline const QColor kLightGrey{192, 192, 192};
inline const QColor kNavy{0, 0, 128};
inline const QColor kYellow{255, 255, 0};
inline const QColor kDarkRed{128, 0, 0};
inline const QColor kLightGreen{128, 255, 128};
}  // namespace status

}  // namespace gw
