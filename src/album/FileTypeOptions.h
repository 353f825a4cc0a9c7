#pragma once
// The choices of the file-type dialog "Image File Format": caption and
// listing pattern of each, in option order. The classic 29 come first, the
// formats read since after them ("All supported image formats" keeps its
// classic place; its pattern is the classic one followed by the formats
// read since).

#include <QString>
#include <array>

namespace gw {

struct FileTypeOption {
  const char* caption;
  const char* pattern;
};

inline constexpr int kFileTypeOptionCount = 31;
// AVIF, HEIC/HEIF and JPEG 2000.
inline constexpr int kModernPhotoOption = 29;
// SVG and SVGZ.
inline constexpr int kScalableOption = 30;
inline constexpr int kAllSupportedOption = 28;
// Options 0 to 13 form the dialog's left column, the rest the right one.
inline constexpr int kLeftColumnOptions = 14;

extern const std::array<FileTypeOption, kFileTypeOptionCount> kFileTypeOptions;

QString fileTypeCaption(int option);
QString fileTypePattern(int option);
// The option whose pattern equals the text exactly; "All supported image
// formats" for any other text, the empty text included.
int fileTypeOptionFor(const QString& pattern);

}  // namespace gw
