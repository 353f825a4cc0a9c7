/*
 * Holds the table that routes each recognised kind to its decoder and gives it the name reported
 * to callers. The file reader takes the first decoder from here and, for Qt and Magick++ kinds,
 * uses the other name as the fallback. The scalable check by name reads the same table, so the
 * names are spelled in one place.
 */
#include "imaging/ImageKind.h"

namespace gw::imaging {

// The fields are, in order, the first decoder, the Qt format name, the Magick++ coder and the
// reported name. A null name means that library is not offered the kind. The switch has no default
// label, so compilers that check enum switches can warn when a new kind lacks a row.
KindTraits traitsOf(ImageKind kind) {
  switch (kind) {
    case ImageKind::Bmp: return {Decoder::Qt, "bmp", "BMP", "bmp"};
    case ImageKind::Png: return {Decoder::Qt, "png", "PNG", "png"};
    // The reported name need not match the Qt name: "jpeg" selects the reader, while callers see
    // "jpg".
    case ImageKind::Jpeg: return {Decoder::Qt, "jpeg", "JPEG", "jpg"};
    case ImageKind::Gif: return {Decoder::Qt, "gif", "GIF", "gif"};
    case ImageKind::Tiff: return {Decoder::Qt, "tiff", "TIFF", "tif"};
    case ImageKind::Ico: return {Decoder::Qt, "ico", "ICO", "ico"};
    case ImageKind::Cur: return {Decoder::Qt, "cur", "CUR", "cur"};
    case ImageKind::Tga: return {Decoder::Magick, "tga", "TGA", "tga"};  // Qt reads 16-bit TGA colours unscaled
    case ImageKind::WebP: return {Decoder::Qt, "webp", "WEBP", "webp"};
    case ImageKind::Pnm: return {Decoder::Qt, "ppm", "PNM", "pnm"};
    // With Own first, the file reader returns the own decoder's result directly, so the coder name
    // given here is no fallback in its decode step.
    case ImageKind::Pcx: return {Decoder::Own, nullptr, "PCX", "pcx"};
    case ImageKind::Psd: return {Decoder::Magick, nullptr, "PSD", "psd"};
    case ImageKind::SunRaster: return {Decoder::Magick, nullptr, "SUN", "ras"};
    case ImageKind::Wpg: return {Decoder::Magick, nullptr, "WPG", "wpg"};
    case ImageKind::Wmf: return {Decoder::Own, nullptr, "WMF", "wmf"};
    case ImageKind::Pict: return {Decoder::Magick, nullptr, "PICT", "pct"};
    case ImageKind::Cals: return {Decoder::Magick, nullptr, "CALS", "cal"};
    case ImageKind::Fax: return {Decoder::Magick, nullptr, "FAX", "fax"};
    case ImageKind::PhotoCd: return {Decoder::Magick, nullptr, "PCD", "pcd"};
    case ImageKind::MacPaint: return {Decoder::Own, nullptr, nullptr, "mac"};
    case ImageKind::MsPaint: return {Decoder::Own, nullptr, nullptr, "msp"};
    case ImageKind::GemImage: return {Decoder::Own, nullptr, nullptr, "img"};
    case ImageKind::EpsWithPreview: return {Decoder::Own, nullptr, nullptr, "eps"};
    // HEIF through libheif, AVIF through libavif (Magick++ 6 loses their
    // alpha and depth); JPEG 2000 through Magick++ and OpenJPEG.
    case ImageKind::Heif: return {Decoder::Own, nullptr, nullptr, "heic"};
    case ImageKind::Avif: return {Decoder::Own, nullptr, nullptr, "avif"};
    case ImageKind::Jp2: return {Decoder::Magick, nullptr, "JP2", "jp2"};
    case ImageKind::J2k: return {Decoder::Magick, nullptr, "J2K", "j2k"};
    case ImageKind::Icns: return {Decoder::Qt, "icns", nullptr, "icns"};
    case ImageKind::Svg: return {Decoder::Own, nullptr, nullptr, "svg"};
    case ImageKind::Svgz: return {Decoder::Own, nullptr, nullptr, "svgz"};
    case ImageKind::Xpm: return {Decoder::Qt, "xpm", nullptr, "xpm"};
    case ImageKind::Xbm: return {Decoder::Qt, "xbm", nullptr, "xbm"};
    case ImageKind::Sgi: return {Decoder::Own, nullptr, nullptr, "sgi"};
    case ImageKind::Dcx: return {Decoder::Own, nullptr, nullptr, "dcx"};
    // Both leave the switch for the empty traits: no decoder, null library names and an empty,
    // non-null short name.
    case ImageKind::Unknown:
    case ImageKind::Unsupported: break;
  }
  return {};
}

// The comparison is case-sensitive, so "SVG" does not match. Keep the kinds listed here in step
// with isScalable.
bool isScalableFormat(const QString& shortName) {
  return shortName == QLatin1String(traitsOf(ImageKind::Svg).shortName) ||
         shortName == QLatin1String(traitsOf(ImageKind::Svgz).shortName);
}

}  // namespace gw::imaging
