#include "imaging/ImageFileReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include "imaging/BmpVariantReader.h"
#include "imaging/DeviceBytes.h"
#include "imaging/FormatDetector.h"
#include "imaging/HeaderReader.h"
#include "imaging/ImagingLimits.h"
#include "imaging/MagickCodec.h"
#include "imaging/OwnDecoders.h"
#include "imaging/PsdIndexedReader.h"
#include "imaging/QtDecoder.h"
#include "imaging/ScalableDecoder.h"
#include "imaging/TgaGreyAlphaReader.h"
#include "imaging/TruncationCheck.h"
#include "imaging/UprightPicture.h"
#include "imaging/WorkBudget.h"

namespace gw::imaging {

namespace {

struct OpenedFile {
  QFile file;
  ImageKind kind = ImageKind::Unknown;
  qint64 size = 0;
  ExifOrientation orientation = ExifOrientation::Upright;
};

Status openImage(const QString& path, OpenedFile& opened) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) return Failure::of(err::FileNotFound);
  // Folders, devices and named pipes are no image files; opening a pipe
  // would wait for a writer forever.
  if (!info.isFile()) return Failure::of(err::PathFileAccess);
  opened.file.setFileName(path);
  if (!opened.file.open(QIODevice::ReadOnly)) return Failure::of(err::PathFileAccess);
  opened.size = opened.file.size();
  if (opened.size == 0) return Failure::of(err::NotAnImage);
  const QByteArray head = opened.file.peek(kDetectionBytes);
  opened.kind = detectKind(head, info.suffix().toLower());
  if (opened.kind == ImageKind::Unknown) return Failure::of(err::NotAnImage);
  if (opened.kind == ImageKind::Unsupported) return Failure::of(err::NoCodec);
  return success();
}

Outcome<QByteArray> wholeFile(QFile& file) {
  if (file.size() > kMaxMagickFileBytes) return Failure::of(err::NotAnImage);
  file.seek(0);
  QByteArray data = file.readAll();
  if (data.size() != file.size()) return Failure::of(err::PathFileAccess);
  return data;
}

Outcome<QImage> decode(OpenedFile& opened, QSize renderSize = {});

// The header facts of the file, from its header or its decoder's probe.
Outcome<HeaderFacts> headerOf(OpenedFile& opened) {
  const KindTraits traits = traitsOf(opened.kind);
  if (std::optional<HeaderFacts> facts = readStoredHeader(opened.kind, opened.file); facts && facts->bitsPerPixel > 0)
    return *facts;
  if (traits.first == Decoder::Own) return probeWithOwnDecoder(opened.kind, opened.file);
  if (opened.kind == ImageKind::Fax) {
    // Raw fax has no header: its height is known only from its rows.
    const Outcome<QImage> image = decode(opened);
    if (!image) return image.failure();
    return HeaderFacts{image->width(), image->height(), 1};
  }
  // TIFF keeps palettes of any size: Magick++ tells 4 from 8 bits, Qt does not.
  const bool preferMagick = traits.first == Decoder::Magick || opened.kind == ImageKind::Tiff;
  if (preferMagick && magickCanUse(traits.magickCoder)) {
    const Outcome<QByteArray> data = wholeFile(opened.file);
    if (!data) return data.failure();
    return pingWithMagick(*data, traits.magickCoder);
  }
  if (qtCanDecode(traits.qtFormat)) {
    Outcome<HeaderFacts> facts = probeWithQt(opened.file, traits.qtFormat);
    if (facts && facts->bitsPerPixel > 0) return facts;
    if (magickCanUse(traits.magickCoder)) {
      const Outcome<QByteArray> data = wholeFile(opened.file);
      if (data) return pingWithMagick(*data, traits.magickCoder);
    }
    return facts;
  }
  return Failure::of(err::NoCodec);
}

// A scalable picture may claim any size: it is refused only when rendered
// beyond the pixel limit, so that it still shows at a small size.
Status checkedHeader(const Outcome<HeaderFacts>& facts, ImageKind kind) {
  if (!facts) return facts.failure();
  if (isScalable(kind) && facts->width > 0 && facts->height > 0) return success();
  if (!withinPixelLimit(facts->width, facts->height)) return Failure::of(err::NotAnImage);
  return success();
}

// The kinds whose files may carry an EXIF or TIFF orientation tag.
bool carriesOrientation(ImageKind kind) {
  return kind == ImageKind::Jpeg || kind == ImageKind::Png || kind == ImageKind::WebP || kind == ImageKind::Tiff;
}

// Opens the file and reads its header, refused beyond the pixel limit.
Outcome<HeaderFacts> openWithHeader(const QString& path, OpenedFile& opened) {
  initialiseLimits();
  if (Status status = openImage(path, opened); !status) return status.failure();
  Outcome<HeaderFacts> facts = headerOf(opened);
  if (Status status = checkedHeader(facts, opened.kind); !status) return status.failure();
  // Every fact given out is of the upright picture.
  if (carriesOrientation(opened.kind)) opened.orientation = orientationOfDevice(opened.file);
  if (exchangesSides(opened.orientation)) std::swap(facts->width, facts->height);
  return facts;
}

qint64 decodeCostOf(const OpenedFile& opened, const HeaderFacts& facts, QSize renderSize = {}) {
  if (isScalable(opened.kind)) {
    const QSize rendered = scalableRenderSize(QSize(int(facts.width), int(facts.height)), renderSize);
    return decodeCost(rendered.width(), rendered.height(), false);
  }
  return decodeCost(facts.width, facts.height, traitsOf(opened.kind).first == Decoder::Magick);
}

// 16-bit RGB stored in separate planes, whose colours Qt's TIFF plugin mixes
// up; Magick++ reads them right.
bool isPlanarSixteenBitTiff(OpenedFile& opened) {
  constexpr std::uint16_t kBitsPerSample = 258;
  constexpr std::uint16_t kPlanarConfiguration = 284;
  constexpr std::uint32_t kSeparatePlanes = 2;
  const ByteSource source = byteSourceOf(opened.file);
  return firstTiffValue(source, 0, kUnboundedTiff, kPlanarConfiguration) == kSeparatePlanes &&
         firstTiffValue(source, 0, kUnboundedTiff, kBitsPerSample) == 16u;
}

// The variants of a kind that neither Qt nor Magick++ reads right, read by
// readers written here; nullptr for the others.
using VariantReader = Outcome<QImage> (*)(const QByteArray&);
VariantReader variantReadHere(OpenedFile& opened) {
  if (!opened.file.seek(0)) return nullptr;
  const QByteArray head = opened.file.peek(70);
  if (opened.kind == ImageKind::Psd && isIndexedPsd(head)) return decodeIndexedPsd;
  if (opened.kind == ImageKind::Bmp && isBmpVariantReadHere(head)) return decodeBmpVariant;
  if (opened.kind == ImageKind::Tga && isGreyAlphaTga(head)) return decodeGreyAlphaTga;
  return nullptr;
}

Outcome<QImage> decode(OpenedFile& opened, QSize renderSize) {
  const KindTraits traits = traitsOf(opened.kind);
  if (traits.first == Decoder::Own) return decodeWithOwnDecoder(opened.kind, opened.file, renderSize);
  if (const VariantReader reader = variantReadHere(opened)) {
    const Outcome<QByteArray> data = wholeFile(opened.file);
    if (!data) return data.failure();
    return reader(*data);
  }
  // The first decoder of the kind, then the other one for the variants it lacks.
  const bool qtFirst =
      traits.first == Decoder::Qt && !(opened.kind == ImageKind::Tiff && isPlanarSixteenBitTiff(opened));
  Failure failure = Failure::of(err::NoCodec);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool useQt = (attempt == 0) == qtFirst;
    Outcome<QImage> image = Failure::of(err::NoCodec);
    if (useQt && qtCanDecode(traits.qtFormat)) {
      image = decodeWithQt(opened.file, traits.qtFormat);
    } else if (!useQt && magickCanUse(traits.magickCoder)) {
      const Outcome<QByteArray> data = wholeFile(opened.file);
      if (!data) return data.failure();
      image = decodeWithMagick(*data, traits.magickCoder);
    }
    // Both decoders give the stored rows of these kinds.
    if (image) return uprightPicture(*image, opened.orientation);
    // A decoder's own verdict outweighs "no decoder".
    if (failure.number == err::NoCodec) failure = image.failure();
  }
  return failure;
}

}  // namespace

ImageKind recognisedKind(const QString& path) {
  OpenedFile opened;
  if (!openImage(path, opened)) return ImageKind::Unknown;
  return opened.kind;
}

Outcome<ImageFileInfo> probeImageFile(const QString& path) {
  OpenedFile opened;
  const Outcome<HeaderFacts> facts = openWithHeader(path, opened);
  if (!facts) return facts.failure();
  ImageFileInfo info;
  info.width = int(facts->width);
  info.height = int(facts->height);
  info.bitsPerPixel = facts->bitsPerPixel;
  info.sizeBytes = opened.size;
  info.format = QString::fromLatin1(traitsOf(opened.kind).shortName);
  return info;
}

QByteArray qtReaderFormat(const QString& path) {
  OpenedFile opened;
  if (!openImage(path, opened)) return {};
  const bool misread =
      variantReadHere(opened) != nullptr || (opened.kind == ImageKind::Tiff && isPlanarSixteenBitTiff(opened));
  return misread ? QByteArray() : QByteArray(traitsOf(opened.kind).qtFormat);
}

Outcome<DecodedFile> decodeImageFile(const QString& path, QSize renderSize) {
  OpenedFile opened;
  const Outcome<HeaderFacts> facts = openWithHeader(path, opened);
  if (!facts) return facts.failure();
  if (Status budget = withinMemoryBudget(decodeCostOf(opened, *facts, renderSize)); !budget) return budget.failure();
  if (!looksComplete(opened.kind, opened.file)) return Failure::of(err::NotAnImage);
  Outcome<QImage> image = decode(opened, renderSize);
  if (!image) return image.failure();
  DecodedFile decoded;
  decoded.image = std::move(*image);
  decoded.storedBits = facts->bitsPerPixel > 0 ? facts->bitsPerPixel : bitsOfDecoded(decoded.image);
  return decoded;
}

Outcome<DecodeEstimate> estimateDecode(const QString& path) {
  OpenedFile opened;
  const Outcome<HeaderFacts> facts = openWithHeader(path, opened);
  if (!facts) return facts.failure();
  return DecodeEstimate{facts->width, facts->height, decodeCostOf(opened, *facts)};
}

}  // namespace gw::imaging
