#pragma once
// TIFF files through libtiff, in memory: uncompressed, LZW, JPEG (YCbCr at
// 4:4:4, 4:2:2 or 4:1:1) and the CCITT compressions (modified Huffman RLE,
// G3 one- and two-dimensional, G4); and raw fax data, which is the single
// strip of a CCITT TIFF.

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

enum class TiffCompression { None, Lzw, Jpeg, CcittRle, G3OneD, G3TwoD, G4 };
enum class Subsampling { S444, S422, S411, S420 };

struct TiffOptions {
  TiffCompression compression = TiffCompression::None;
  int bits = 24;                                // 1, 4, 8, 16 (16 bits a sample, RGB), 24
  Subsampling subsampling = Subsampling::S444;  // JPEG only
  int jpegQuality = 75;                         // JPEG only, 1..100
};

Outcome<QByteArray> encodeTiff(const QImage& image, const TiffOptions& options);

// The standard width of a fax line; narrower pictures are padded with white.
inline constexpr int kFaxWidth = 1728;
// Raw fax data (no header): G3 1D, G3 2D or G4 only.
Outcome<QByteArray> encodeRawFax(const QImage& image, TiffCompression compression);

}  // namespace gw::imaging
