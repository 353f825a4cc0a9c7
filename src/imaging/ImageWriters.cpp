/*
 * Dispatches a save request to the encoder for its format code and returns the encoded bytes. The
 * small helpers in front check the depth for formats that take only certain ones, and gather the
 * TIFF options; other encoders receive the depth unchecked. The quality argument has two meanings:
 * a quality factor for the JPEG and WebP codes, and a bit mask of sizes for the two icon-set
 * codes. Error numbers matter here, because hasWriter tells an unknown code from a refused depth
 * by NoCodec alone.
 */
#include "imaging/ImageWriters.h"

#include <functional>

#include "imaging/BmpWriter.h"
#include "imaging/EpsCodec.h"
#include "imaging/FormatCodes.h"
#include "imaging/GemImageCodec.h"
#include "imaging/GifWriter.h"
#include "imaging/IcnsWriter.h"
#include "imaging/IconSizes.h"
#include "imaging/IcoWriter.h"
#include "imaging/JpegQuality.h"
#include "imaging/JpegWriter.h"
#include "imaging/MacPaintCodec.h"
#include "imaging/MagickWriters.h"
#include "imaging/MsPaintCodec.h"
#include "imaging/MultiSizeIcoWriter.h"
#include "imaging/PcxWriter.h"
#include "imaging/PictWriter.h"
#include "imaging/PsdWriter.h"
#include "imaging/SunRasterWriter.h"
#include "imaging/TgaWriter.h"
#include "imaging/TiffWriter.h"
#include "imaging/WebpWriter.h"
#include "imaging/WmfWriter.h"
#include "imaging/WpgWriter.h"

namespace gw::imaging {

namespace {

// Takes the encoder as a callable so that nothing is encoded when the depth is refused. The call
// happens before this returns, so the lambdas below may capture the image by reference.
Outcome<QByteArray> oneBitOnly(int bits, const std::function<Outcome<QByteArray>()>& encode) {
  if (bits != 1) return Failure::of(err::InvalidPropertyValue);
  return encode();
}

// The quality and subsampling defaults serve the callers that do not compress with JPEG; the TIFF
// JPEG codes pass both.
Outcome<QByteArray> tiff(const QImage& image, TiffCompression compression, int bits, int quality = 0,
                         Subsampling subsampling = Subsampling::S444) {
  TiffOptions options;
  options.compression = compression;
  options.bits = bits;
  options.subsampling = subsampling;
  options.jpegQuality = jpegQualityOfFactor(quality);
  return encodeTiff(image, options);
}

// The same compressions as rawFax can be asked for here, but the result is wrapped in a TIFF file,
// while rawFax returns the bare fax data.
Outcome<QByteArray> ccitt(const QImage& image, TiffCompression compression, int bits) {
  if (bits != 1) return Failure::of(err::InvalidPropertyValue);
  return tiff(image, compression, 1);
}

Outcome<QByteArray> rawFax(const QImage& image, TiffCompression compression, int bits) {
  if (bits != 1) return Failure::of(err::InvalidPropertyValue);
  return encodeRawFax(image, compression);
}

// 32 bits is refused with the other unlisted depths, so callers must pick 24 or less for these
// TIFF codes.
Outcome<QByteArray> tiffDepth(const QImage& image, TiffCompression compression, int bits) {
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24) return Failure::of(err::InvalidPropertyValue);
  return tiff(image, compression, bits);
}

}  // namespace

Outcome<QByteArray> encodeByFormatCode(const QImage& image, int formatCode, int bits, int quality) {
  // This check comes before the dispatch, so a null image gives InvalidPicture even for a code
  // that has no writer.
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  switch (formatCode) {
    case format::WindowsBitmap: return encodeWindowsBitmap(image, bits);
    case format::Os2Bitmap: return encodeOs2Bitmap(image, bits);
    case format::MacPaint: return oneBitOnly(bits, [&] { return encodeMacPaint(image); });
    case format::MicrosoftPaint: return oneBitOnly(bits, [&] { return encodeMsPaint(image); });
    case format::GemImage: return oneBitOnly(bits, [&] { return encodeGemImage(image); });
    case format::Eps: return encodeEps(image, bits);
    case format::Pcx: return encodePcx(image, bits);
    case format::Gif: return encodeGif(image, bits);
    case format::TiffUncompressed: return tiffDepth(image, TiffCompression::None, bits);
    case format::TiffLzw: return tiffDepth(image, TiffCompression::Lzw, bits);
    case format::Tga: return encodeTga(image, bits);
    case format::WindowsMetafile: return encodeWmf(image, bits);
    // The four JPEG codes differ only in chroma subsampling; depth and quality go through
    // unchanged.
    case format::Jpeg: return encodeJpeg(image, bits, Subsampling::S420, quality);
    case format::Jpeg411: return encodeJpeg(image, bits, Subsampling::S411, quality);
    case format::Jpeg422: return encodeJpeg(image, bits, Subsampling::S422, quality);
    case format::Jpeg444: return encodeJpeg(image, bits, Subsampling::S444, quality);
    case format::Cals: return oneBitOnly(bits, [&] { return encodeCals(image); });
    case format::WordPerfectRaster: return encodeWpg(image, bits);
    case format::SunRaster: return encodeSunRaster(image, bits);
    case format::MacPict: return encodePict(image, bits);
    case format::FaxG3OneD: return rawFax(image, TiffCompression::G3OneD, bits);
    case format::FaxG3TwoD: return rawFax(image, TiffCompression::G3TwoD, bits);
    case format::FaxG4: return rawFax(image, TiffCompression::G4, bits);
    case format::Png: return encodePng(image, bits);
    case format::Psd: return encodePsd(image, bits);
    // The picture is written at its own size, so one wider or higher than 256 pixels is refused by
    // encodeIco.
    case format::WindowsIcon: return encodeIco(image, bits);
    case format::TiffJpeg444:
    case format::TiffJpeg422:
    case format::TiffJpeg411: {
      // These three codes share one path: the depth must be 24, and the code only chooses the
      // subsampling.
      if (bits != 24) return Failure::of(err::InvalidPropertyValue);
      const Subsampling subsampling = formatCode == format::TiffJpeg444   ? Subsampling::S444
                                      : formatCode == format::TiffJpeg422 ? Subsampling::S422
                                                                          : Subsampling::S411;
      return tiff(image, TiffCompression::Jpeg, 24, quality, subsampling);
    }
    case format::TiffCcittRle: return ccitt(image, TiffCompression::CcittRle, bits);
    case format::TiffCcittG3OneD: return ccitt(image, TiffCompression::G3OneD, bits);
    case format::TiffCcittG3TwoD: return ccitt(image, TiffCompression::G3TwoD, bits);
    case format::TiffCcittG4: return ccitt(image, TiffCompression::G4, bits);
    case format::WindowsIconAllSizes:
      if (bits != 32) return Failure::of(err::InvalidPropertyValue);
      // Here quality is a size mask: 9 has bits 0 and 3 set and asks for 16 and 32 pixels, while 0
      // asks for the default set.
      return encodeMultiSizeIco(image, iconSizesOfMask(quality));
    case format::AppleIcon:
      if (bits != 32) return Failure::of(err::InvalidPropertyValue);
      return encodeIcns(image, iconSizesOfMask(quality));
    case format::WebpLossless: return encodeWebp(image, bits, WebpCompression::Lossless, quality);
    case format::WebpLossy: return encodeWebp(image, bits, WebpCompression::Lossy, quality);
    // No public layout or no writer on this system: LEAD's own compression,
    // IBM IOCA, WinFax and FlashPix.
    default: return Failure::of(err::NoCodec);
  }
}

// Tries a real encode of a 1 x 1 image at depth 0 and looks only at the error number. Refusing the
// depth still counts as having a writer, and so does success. The image must not be null, or each
// code would answer InvalidPicture and seem writable. An encoder that itself returns NoCodec is
// reported as having no writer, so keep that number out of depth or picture errors.
bool hasWriter(int formatCode) {
  return encodeByFormatCode(QImage(1, 1, QImage::Format_RGB32), formatCode, 0, 0).errorNumber() != err::NoCodec;
}

}  // namespace gw::imaging
