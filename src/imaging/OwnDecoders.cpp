/*
 * Routes an image kind to its reader, once for the header facts and once for the pixels. Probing
 * reads a short prefix where that is enough and the whole file where the facts lie deeper or a
 * library needs it all. Decoding loads the whole file first. The failure tells the cases apart:
 * NoCodec when nothing here handles the kind, NotAnImage when a file is too large or yields no
 * header.
 */
#include "imaging/OwnDecoders.h"

#include <QBuffer>
#include <cstdlib>

#include "imaging/ByteOrder.h"
#include "imaging/DcxReader.h"
#include "imaging/EpsCodec.h"
#include "imaging/GemImageCodec.h"
#include "imaging/HeifFamilyBackend.h"
#include "imaging/ImagingLimits.h"
#include "imaging/MacPaintCodec.h"
#include "imaging/MsPaintCodec.h"
#include "imaging/PcxDecoder.h"
#include "imaging/MagickCodec.h"
#include "imaging/ScalableDecoder.h"
#include "imaging/SgiDecoder.h"
#include "imaging/WmfBitmapReader.h"

namespace gw::imaging {

namespace {

Outcome<QByteArray> contents(QIODevice& device) {
  // The size is tested before reading, so an oversized file is never loaded into memory.
  if (device.size() > kMaxMagickFileBytes) return Failure::of(err::NotAnImage);
  device.seek(0);
  return device.readAll();
}

Outcome<HeaderFacts> fromOptional(const std::optional<HeaderFacts>& facts) {
  if (!facts) return Failure::of(err::NotAnImage);
  return *facts;
}

Outcome<HeaderFacts> dcxHeader(const QByteArray& data) {
  std::optional<QByteArray> page = firstDcxPage(data);
  if (!page) return Failure::of(err::NotAnImage);
  // The buffer works directly on the page's bytes, so the page has to outlive it. The page is not
  // const because QBuffer takes a pointer to a mutable array.
  QBuffer buffer(&*page);
  buffer.open(QIODevice::ReadOnly);
  return fromOptional(readStoredHeader(ImageKind::Pcx, buffer));
}

Outcome<QImage> decodeDcx(const QByteArray& data) {
  const std::optional<QByteArray> page = firstDcxPage(data);
  if (!page) return Failure::of(err::NotAnImage);
  return decodePcx(*page);
}

}  // namespace

Outcome<HeaderFacts> probeWithOwnDecoder(ImageKind kind, QIODevice& device) {
  switch (kind) {
    // The size is fixed by the format, so the device is not read, and success here does not show
    // that the data is valid.
    case ImageKind::MacPaint: return HeaderFacts{kMacPaintWidth, kMacPaintHeight, 1};
    case ImageKind::MsPaint: {
      device.seek(0);
      // msPaintHeader needs exactly these 32 bytes. A shorter file gives a shorter read and is
      // turned down there.
      return fromOptional(msPaintHeader(device.read(32)));
    }
    case ImageKind::GemImage: {
      device.seek(0);
      return fromOptional(gemImageHeader(device.read(16)));
    }
    case ImageKind::EpsWithPreview: {
      const Outcome<QByteArray> data = contents(device);
      if (!data) return data.failure();
      return epsPreviewHeader(*data);
    }
    case ImageKind::Wmf: {
      const Outcome<QByteArray> data = contents(device);
      if (!data) return data.failure();
      // A metafile that wraps a bitmap gets its facts from the bitmap's own header. The height
      // there is signed, negative for rows stored top-down, so -200 is reported as 200; widening
      // to 64 bits first keeps the lowest 32-bit value from overflowing. Without such a bitmap,
      // Magick++ is asked.
      if (const std::optional<QByteArray> dib = bitmapOfMetafile(*data))
        return HeaderFacts{qint32(le32(*dib, 4)), std::llabs(qint64(qint32(le32(*dib, 8)))), le16(*dib, 14)};
      return pingWithMagick(*data, "WMF");
    }
    case ImageKind::Sgi: {
      device.seek(0);
      return sgiHeader(device.read(512));
    }
    case ImageKind::Svg:
    case ImageKind::Svgz:
    case ImageKind::Dcx:
    case ImageKind::Heif:
    case ImageKind::Avif: {
      const Outcome<QByteArray> data = contents(device);
      if (!data) return data.failure();
      if (isScalable(kind)) return probeScalable(*data);
      if (kind == ImageKind::Dcx) return dcxHeader(*data);
      HeifFamilyBackend* heif = heifFamilyBackend();
      // The backend may be absent, and then the picture is reported as unsupported rather than
      // damaged.
      if (!heif) return Failure::of(err::NoCodec);
      return heif->header(*data, kind);
    }
    default: return Failure::of(err::NoCodec);
  }
}

Outcome<QImage> decodeWithOwnDecoder(ImageKind kind, QIODevice& device, QSize renderSize) {
  // This comes before the choice of reader, so an oversized file gives NotAnImage even for a kind
  // that has no decoder here.
  const Outcome<QByteArray> data = contents(device);
  if (!data) return data.failure();
  switch (kind) {
    case ImageKind::MacPaint: return decodeMacPaint(*data);
    case ImageKind::MsPaint: return decodeMsPaint(*data);
    case ImageKind::GemImage: return decodeGemImage(*data);
    case ImageKind::EpsWithPreview: return decodeEpsPreview(*data);
    case ImageKind::Pcx: return decodePcx(*data);
    case ImageKind::Wmf: return decodeMetafile(*data);
    case ImageKind::Sgi: return decodeSgi(*data);
    case ImageKind::Dcx: return decodeDcx(*data);
    case ImageKind::Heif:
    case ImageKind::Avif: {
      HeifFamilyBackend* heif = heifFamilyBackend();
      if (!heif) return Failure::of(err::NoCodec);
      return heif->decode(*data, kind);
    }
    case ImageKind::Svg:
    // The only readers that use renderSize.
    case ImageKind::Svgz: return renderScalable(*data, renderSize);
    default: return Failure::of(err::NoCodec);
  }
}

}  // namespace gw::imaging
