/*
 * Reads, measures and writes pictures through Magick++, with a coder policy and resource limits
 * that are read back after being set. initialise comes first, as it starts the library and puts
 * policy and limits, which are process-wide, in force. ping and decode share readFirstFrame and
 * sort its exceptions the same way; encode goes from QImage to Magick image to bytes. Exceptions
 * from the reading, converting and writing steps are caught there and turned into Failure values,
 * mostly by failureOf.
 */
#include "imaging/magick/MagickLibraryBackend.h"

#include <Magick++.h>
#include <magick/policy.h>

#include <climits>
#include <memory>

#include "imaging/MagickPolicy.h"
#include "imaging/TiffMessages.h"

namespace gw::imaging {

namespace {

// Magick++ failures onto the program's numbers: a refused coder or a
// missing delegate is "no codec", everything else about the data (corrupt,
// truncated, beyond the resource limits) is "not decodable".
Failure failureOf(const Magick::Exception& exception) {
  if (dynamic_cast<const Magick::ErrorPolicy*>(&exception) ||
      dynamic_cast<const Magick::ErrorMissingDelegate*>(&exception) ||
      dynamic_cast<const Magick::ErrorModule*>(&exception))
    return Failure::of(err::NoCodec);
  return Failure::of(err::NotAnImage);
}

// Frame range and coder have to be set before the read, which takes them from the image. With
// quiet off the library throws its warnings too, and ping and decode rely on that to refuse
// corrupt data.
void readFirstFrame(Magick::Image& image, const QByteArray& data, const char* coder, bool pingOnly) {
  image.quiet(false);
  image.subImage(0);
  image.subRange(1);
  image.magick(coder);
  const Magick::Blob blob(data.constData(), size_t(data.size()));
  if (pingOnly)
    image.ping(blob);
  else
    image.read(blob);
}

// Works out bits per pixel from how the library holds the picture: by palette size up to 256
// colours, else by depth and channels. Depths round up to 8 or 16, so 8-bit grey with matte gives
// 16 and 16-bit colour with matte 64.
HeaderFacts factsOf(const Magick::Image& image) {
  const MagickCore::Image* core = image.constImage();
  HeaderFacts facts{qint64(core->columns), qint64(core->rows), 0};
  const int depth = int(core->depth);
  if (core->storage_class == MagickCore::PseudoClass && core->colors > 0 && core->colors <= 256)
    facts.bitsPerPixel = bitsForColourCount(qint64(core->colors));
  else if (core->colorspace == MagickCore::GRAYColorspace)
    facts.bitsPerPixel = depth <= 1 ? 1 : (depth <= 8 ? 8 : 16) * (core->matte ? 2 : 1);
  else
    facts.bitsPerPixel = (depth <= 8 ? 8 : 16) * (core->matte ? 4 : 3);
  return facts;
}

// The palette and black-and-white preparations of MagickEncoding.
void prepare(Magick::Image& image, const MagickEncoding& how) {
  // Colours are reduced first, without dithering, so that the palette type is set on a picture
  // already within the wanted count.
  if (how.paletteColours > 0) {
    image.quantizeDither(false);
    image.quantizeColors(size_t(how.paletteColours));
    image.quantize();
    image.type(Magick::PaletteType);
  }
  if (how.bilevel) image.type(Magick::BilevelType);
}

// Where several entries match, the last one decides, so the refusal of all coders must stand
// before the entry that lets the listed ones through.
QByteArray policyXml() {
  QByteArray xml =
      "<policymap>\n"
      "  <policy domain=\"coder\" rights=\"none\" pattern=\"*\"/>\n"
      "  <policy domain=\"coder\" rights=\"read|write\" pattern=\"{";
  xml += allowedMagickCoders().join(QLatin1Char(',')).toLatin1();
  xml +=
      "}\"/>\n"
      "  <policy domain=\"delegate\" rights=\"none\" pattern=\"*\"/>\n"
      "  <policy domain=\"path\" rights=\"none\" pattern=\"@*\"/>\n"
      "</policymap>\n";
  return xml;
}

// Denied means that neither reading nor writing is allowed; a coder with one right left counts as
// reachable. The name is upper-cased, so its case does not matter to the caller.
bool coderDeniedByPolicy(const QString& coder) {
  const QByteArray name = coder.toUpper().toLatin1();
  return MagickCore::IsRightsAuthorized(MagickCore::CoderPolicyDomain, MagickCore::ReadPolicyRights,
                                        name.constData()) == MagickCore::MagickFalse &&
         MagickCore::IsRightsAuthorized(MagickCore::CoderPolicyDomain, MagickCore::WritePolicyRights,
                                        name.constData()) == MagickCore::MagickFalse;
}

// Sets the policy, then asks the library about it rather than relying on the call's result, and
// fails with a list of everything found still reachable.
Status applyPolicy() {
  std::unique_ptr<MagickCore::ExceptionInfo, decltype(&MagickCore::DestroyExceptionInfo)> exception(
      MagickCore::AcquireExceptionInfo(), &MagickCore::DestroyExceptionInfo);
  const QByteArray xml = policyXml();
  if (MagickCore::SetMagickSecurityPolicy(xml.constData(), exception.get()) == MagickCore::MagickFalse)
    return Failure::of(err::ImagingFirst, QStringLiteral("The image library's coder policy could not be set."));

  QStringList reachable;
  for (const QString& coder : forbiddenMagickCoders())
    if (!coderDeniedByPolicy(coder)) reachable << coder;
  // Coders not on the allow-list must be denied too: spot-check a name no
  // list mentions.
  if (!coderDeniedByPolicy(QStringLiteral("ANY-OTHER-CODER"))) reachable << QStringLiteral("(any other coder)");
  if (MagickCore::IsRightsAuthorized(MagickCore::PathPolicyDomain, MagickCore::ReadPolicyRights, "@list") !=
      MagickCore::MagickFalse)
    reachable << QStringLiteral("@file");
  for (const char* delegate : {"ps:alpha", "eps:alpha", "svg", "mpeg:decode", "https"})
    if (MagickCore::IsRightsAuthorized(MagickCore::DelegatePolicyDomain, MagickCore::ExecutePolicyRights, delegate) !=
        MagickCore::MagickFalse)
      reachable << QStringLiteral("delegate %1").arg(QLatin1String(delegate));
  if (!reachable.isEmpty())
    return Failure::of(
        err::ImagingFirst,
        QStringLiteral("The image library's policy allows what it must not: %1.").arg(reachable.join(", ")));
  return success();
}

Status setMagickLimits(const MagickLimits& limits) {
  using MagickCore::ResourceType;
  struct Wanted {
    ResourceType type;
    quint64 value;
    const char* name;
  };
  const Wanted wanted[] = {
      {MagickCore::MemoryResource, limits.memoryBytes, "memory"},
      {MagickCore::MapResource, limits.mapBytes, "map"},
      {MagickCore::DiskResource, limits.diskBytes, "disk"},
      {MagickCore::AreaResource, limits.areaPixels, "area"},
      {MagickCore::WidthResource, limits.width, "width"},
      {MagickCore::HeightResource, limits.height, "height"},
      {MagickCore::ListLengthResource, limits.listLength, "list length"},
      {MagickCore::TimeResource, limits.timeSeconds, "time"},
      {MagickCore::ThreadResource, limits.threads, "threads"},
  };
  QStringList wrong;
  for (const Wanted& limit : wanted) {
    MagickCore::SetMagickResourceLimit(limit.type, limit.value);
    // A policy file may have lowered a limit; it must never be above ours.
    const quint64 inForce = MagickCore::GetMagickResourceLimit(limit.type);
    // A lower limit passes, a higher one or zero does not: with 16000 wanted, 8000 is accepted,
    // while 20000 puts the name on the list.
    if (inForce == 0 || inForce > limit.value) wrong << QString::fromLatin1(limit.name);
  }
  if (!wrong.isEmpty())
    return Failure::of(err::ImagingFirst,
                       QStringLiteral("The image library's limits are not in force: %1.").arg(wrong.join(", ")));
  return success();
}

// Magick++ aborts, rather than throws, when it is handed a picture beyond
// the width, height or area limit in force (a system policy may set them
// below ours), so a writer checks the size against them first.
bool withinMagickSizeLimits(qint64 width, qint64 height) {
  using MagickCore::GetMagickResourceLimit;
  // A limit may be as high as 2^64 - 1, which would turn into -1 as a qint64 and refuse each
  // picture; capping it at LLONG_MAX first avoids that.
  const auto limit = [](MagickCore::ResourceType type) {
    return qint64(qMin<quint64>(GetMagickResourceLimit(type), quint64(LLONG_MAX)));
  };
  return width <= limit(MagickCore::WidthResource) && height <= limit(MagickCore::HeightResource) &&
         width * height <= limit(MagickCore::AreaResource);
}

// Loads and registers Magick's TIFF coder now, which installs its libtiff
// handlers, so that the program's own handlers can be put back after it.
void registerTiffCoder() {
  std::unique_ptr<MagickCore::ExceptionInfo, decltype(&MagickCore::DestroyExceptionInfo)> exception(
      MagickCore::AcquireExceptionInfo(), &MagickCore::DestroyExceptionInfo);
  (void)MagickCore::GetMagickInfo("TIFF", exception.get());
}

}  // namespace

// The order matters: registering the TIFF coder installs the library's handlers, and
// ownTiffMessages must run after it to replace them. The limits are set just when the policy
// holds.
Status MagickLibraryBackend::initialise(const MagickLimits& limits) {
  Magick::InitializeMagick(nullptr);
  registerTiffCoder();
  ownTiffMessages();
  const Status policy = applyPolicy();
  return policy ? setMagickLimits(limits) : policy;
}

bool MagickLibraryBackend::coderDenied(const QString& coder) { return coderDeniedByPolicy(coder); }

Outcome<HeaderFacts> MagickLibraryBackend::ping(const QByteArray& data, const char* coder) {
  Magick::Image image;
  try {
    // The catch clauses run from the narrowest type to the widest, since the first that matches is
    // taken: a corrupt-image warning refuses the file, another warning is passed over, an error
    // goes to failureOf.
    readFirstFrame(image, data, coder, true);
  } catch (const Magick::WarningCorruptImage&) {
    return Failure::of(err::NotAnImage);
  } catch (const Magick::Warning&) {
    // A warning leaves the header read.
  } catch (const Magick::Exception& exception) {
    return failureOf(exception);
  }
  if (image.columns() == 0 || image.rows() == 0) return Failure::of(err::NotAnImage);
  return factsOf(image);
}

namespace {

// The comparison is exact: a coder name in lower case would not match, and decode would then turn
// the picture itself.
bool callerTurnsUpright(const char* coder) {
  for (const char* photo : {"JPEG", "PNG", "WEBP", "TIFF"})
    if (qstrcmp(coder, photo) == 0) return true;
  return false;
}

}  // namespace

Outcome<QImage> MagickLibraryBackend::decode(const QByteArray& data, const char* coder) {
  Magick::Image image;
  try {
    readFirstFrame(image, data, coder, false);
  } catch (const Magick::WarningCorruptImage&) {
    return Failure::of(err::NotAnImage);
  } catch (const Magick::Warning&) {
  } catch (const Magick::Exception& exception) {
    return failureOf(exception);
  }
  // Some coders (TGA) leave the rows in file order and only record the
  // orientation: turn the picture upright. The photo formats the caller
  // turns itself from their EXIF or TIFF tags, as for every decoder (this
  // library misses the tags of PNG and WebP).
  try {
    const Magick::OrientationType orientation = image.orientation();
    if (orientation != Magick::UndefinedOrientation && orientation != Magick::TopLeftOrientation &&
        !callerTurnsUpright(coder))
      image.autoOrient();
  } catch (const Magick::Exception& exception) {
    return failureOf(exception);
  }
  // Taken after the turn, which may have exchanged width and height.
  const qint64 width = qint64(image.columns());
  const qint64 height = qint64(image.rows());
  if (!withinPixelLimit(width, height)) return Failure::of(err::NotAnImage);

  const bool alpha = image.matte();
  // Both formats hold four bytes to a pixel, in the order B, G, R, A on a little-endian machine,
  // which is why one BGRA export serves either.
  QImage result(int(width), int(height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (result.isNull()) return Failure::of(err::NotAnImage);
  try {
    image.colorSpace(Magick::sRGBColorspace);
    for (int y = 0; y < result.height(); ++y)
      image.write(0, ssize_t(y), size_t(width), 1, "BGRA", Magick::CharPixel, result.scanLine(y));
  } catch (const Magick::Exception& exception) {
    return failureOf(exception);
  }
  return result;
}

Outcome<QByteArray> MagickLibraryBackend::encode(const QImage& source, const char* coder, const MagickEncoding& how) {
  if (!withinMagickSizeLimits(source.width(), source.height()))
    return Failure::of(err::InvalidPropertyValue, QStringLiteral("The picture is too large for this format."));
  const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) return Failure::of(err::InvalidPicture);
  try {
    // Rows one by one: a QImage row may carry padding that Magick++ does not expect.
    QByteArray pixels;
    // Widened to qsizetype before multiplying, since 30000 x 30000 x 4 = 3.6 billion would
    // overflow an int.
    pixels.reserve(qsizetype(argb.width()) * argb.height() * 4);
    for (int y = 0; y < argb.height(); ++y)
      pixels.append(reinterpret_cast<const char*>(argb.constScanLine(y)), qsizetype(argb.width()) * 4);
    Magick::Image image(size_t(argb.width()), size_t(argb.height()), "BGRA", Magick::CharPixel, pixels.constData());
    // Warnings are not thrown while writing, unlike in readFirstFrame.
    image.quiet(true);
    // Building from BGRA samples gives the image a matte channel, which an opaque source should
    // not carry into the file.
    if (!source.hasAlphaChannel()) image.matte(false);
    prepare(image, how);
    image.magick(coder);
    Magick::Blob blob;
    image.write(&blob);
    if (blob.length() == 0) return Failure::of(err::NoCodec);
    // The bytes are copied, as the blob goes away on return.
    return QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
  } catch (const Magick::Exception& exception) {
    const Failure failure = failureOf(exception);
    // Other errors would say that the input is no image, which makes no sense for a writer, so
    // they carry the library's message under another number.
    if (failure.number == err::NoCodec) return failure;
    return Failure::of(err::ImagingFirst, QString::fromLocal8Bit(exception.what()));
  }
}

void useLinkedMagickBackend() {
  static MagickLibraryBackend backend;
  setMagickBackend(&backend);
}

}  // namespace gw::imaging
