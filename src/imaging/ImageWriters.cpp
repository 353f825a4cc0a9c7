#include "imaging/ImageWriters.h"

#include "imaging/BmpWriter.h"
#include "imaging/EpsCodec.h"
#include "imaging/FormatCodes.h"
#include "imaging/GemImageCodec.h"
#include "imaging/MacPaintCodec.h"
#include "imaging/MsPaintCodec.h"

namespace gw::imaging {

namespace {

Outcome<QByteArray> oneBitOnly(int bits, const std::function<Outcome<QByteArray>()>& encode) {
  if (bits != 1) return Failure::of(err::InvalidPropertyValue);
  return encode();
}

}  // namespace

Outcome<QByteArray> encodeByFormatCode(const QImage& image, int formatCode, int bits, int /*quality*/) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  switch (formatCode) {
    case format::WindowsBitmap: return encodeWindowsBitmap(image, bits);
    case format::Os2Bitmap: return encodeOs2Bitmap(image, bits);
    case format::MacPaint: return oneBitOnly(bits, [&] { return encodeMacPaint(image); });
    case format::MicrosoftPaint: return oneBitOnly(bits, [&] { return encodeMsPaint(image); });
    case format::GemImage: return oneBitOnly(bits, [&] { return encodeGemImage(image); });
    case format::Eps: return encodeEps(image, bits);
    default: return Failure::of(err::NoCodec);
  }
}

bool hasWriter(int formatCode) {
  return encodeByFormatCode(QImage(1, 1, QImage::Format_RGB32), formatCode, 0, 0).errorNumber() != err::NoCodec;
}

}  // namespace gw::imaging
