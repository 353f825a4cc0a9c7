#pragma once
// The kinds of image file the program reads, as recognised from a file's
// first bytes and its extension, and the decoders each one goes to.

#include <QByteArray>
#include <QString>

namespace gw::imaging {

enum class ImageKind {
  Unknown,      // not an image we recognise: "not decodable"
  Unsupported,  // a recognised kind that nothing here decodes (video, FlashPix, ...)
  Bmp,
  Png,
  Jpeg,
  Gif,
  Tiff,
  Ico,
  Cur,
  Tga,
  WebP,
  Pnm,
  Pcx,
  Psd,
  SunRaster,
  Wpg,
  Wmf,
  Pict,
  Cals,
  Fax,
  PhotoCd,
  MacPaint,
  MsPaint,
  GemImage,
  EpsWithPreview,
  Heif,  // HEIC and other HEIF stills (HEVC)
  Avif,  // HEIF with AV1
  Jp2,   // JPEG 2000 file format
  J2k,   // JPEG 2000 code stream
  Icns,  // Apple icon
  Svg,   // scalable picture
  Svgz,  // scalable picture, gzip-compressed
  Xpm,   // X pixmap
  Xbm,   // X bitmap
  Sgi,   // SGI image (".rgb", ".sgi", ".bw")
  Dcx,   // multi-page PCX
};

// Which decoder reads a kind.
enum class Decoder { None, Qt, Magick, Own };

struct KindTraits {
  Decoder first = Decoder::None;
  const char* qtFormat = nullptr;     // Qt image I/O format name
  const char* magickCoder = nullptr;  // Magick++ coder (allow-listed)
  const char* shortName = "";         // what fileInfo reports as format
};

KindTraits traitsOf(ImageKind kind);

// Kinds drawn from a description rather than stored as pixels: rendered
// at the size each use asks for.
constexpr bool isScalable(ImageKind kind) { return kind == ImageKind::Svg || kind == ImageKind::Svgz; }
// The same, by the short name fileInfo reports.
bool isScalableFormat(const QString& shortName);

}  // namespace gw::imaging
