#include "imaging/MagickPolicy.h"

#include <Magick++.h>
#include <magick/policy.h>

#include <memory>

namespace gw::imaging {

const QStringList& allowedMagickCoders() {
  // Raster formats only. HEIC and AVIF read through libheif, JP2 and J2K
  // through OpenJPEG. GROUP4 serves CALS and the TIFF fax variants, DIB
  // the bitmaps inside metafiles; G3
  // and FAX are raw fax; PCT/PICT, RAS/SUN, CAL/CALS are aliases.
  static const QStringList coders{
      QStringLiteral("BMP"),  QStringLiteral("BMP2"), QStringLiteral("BMP3"), QStringLiteral("PNG"),
      QStringLiteral("PNG8"), QStringLiteral("PNG24"), QStringLiteral("PNG32"), QStringLiteral("JPEG"),
      QStringLiteral("JPG"),  QStringLiteral("GIF"),  QStringLiteral("GIF87"), QStringLiteral("TIFF"),
      QStringLiteral("TIF"),  QStringLiteral("GROUP4"), QStringLiteral("ICO"), QStringLiteral("CUR"),
      QStringLiteral("TGA"),  QStringLiteral("PCX"),  QStringLiteral("PSD"),  QStringLiteral("SUN"),
      QStringLiteral("RAS"),  QStringLiteral("WPG"),  QStringLiteral("WMF"),  QStringLiteral("PICT"),
      QStringLiteral("PCT"),  QStringLiteral("CALS"), QStringLiteral("CAL"),  QStringLiteral("FAX"),
      QStringLiteral("G3"),   QStringLiteral("PCD"),  QStringLiteral("WEBP"), QStringLiteral("PNM"),
      QStringLiteral("PBM"),  QStringLiteral("PGM"),  QStringLiteral("PPM"),  QStringLiteral("MAC"),
      QStringLiteral("DIB"),  QStringLiteral("HEIC"), QStringLiteral("AVIF"), QStringLiteral("JP2"),
      QStringLiteral("J2K")};
  return coders;
}

const QStringList& forbiddenMagickCoders() {
  static const QStringList coders{
      QStringLiteral("MVG"),   QStringLiteral("MSL"),     QStringLiteral("SVG"),     QStringLiteral("MSVG"),
      QStringLiteral("PS"),    QStringLiteral("PS2"),     QStringLiteral("PS3"),     QStringLiteral("EPS"),
      QStringLiteral("EPSF"),  QStringLiteral("EPSI"),    QStringLiteral("EPI"),     QStringLiteral("EPT"),
      QStringLiteral("PDF"),   QStringLiteral("XPS"),     QStringLiteral("PCL"),     QStringLiteral("TXT"),
      QStringLiteral("TEXT"),  QStringLiteral("LABEL"),   QStringLiteral("CAPTION"), QStringLiteral("PANGO"),
      QStringLiteral("URL"),   QStringLiteral("HTTP"),    QStringLiteral("HTTPS"),   QStringLiteral("FTP"),
      QStringLiteral("FILE"),  QStringLiteral("EPHEMERAL"), QStringLiteral("INLINE"), QStringLiteral("DATA"),
      QStringLiteral("MPR"),   QStringLiteral("MPRI"),    QStringLiteral("MIFF"),    QStringLiteral("SHOW"),
      QStringLiteral("WIN"),   QStringLiteral("X"),       QStringLiteral("VID"),     QStringLiteral("HTML"),
      QStringLiteral("MAGICK"), QStringLiteral("XC"),     QStringLiteral("CLIPBOARD"), QStringLiteral("TILE"),
      QStringLiteral("PATTERN"), QStringLiteral("MPEG"),  QStringLiteral("MP4"),     QStringLiteral("AVI"),
      QStringLiteral("IMPLICIT"), QStringLiteral("SCREENSHOT"), QStringLiteral("INFO"), QStringLiteral("PREVIEW")};
  return coders;
}

namespace {

QByteArray policyXml() {
  QByteArray xml = "<policymap>\n"
                   "  <policy domain=\"coder\" rights=\"none\" pattern=\"*\"/>\n"
                   "  <policy domain=\"coder\" rights=\"read|write\" pattern=\"{";
  xml += allowedMagickCoders().join(QLatin1Char(',')).toLatin1();
  xml += "}\"/>\n"
         "  <policy domain=\"delegate\" rights=\"none\" pattern=\"*\"/>\n"
         "  <policy domain=\"path\" rights=\"none\" pattern=\"@*\"/>\n"
         "</policymap>\n";
  return xml;
}

}  // namespace

bool magickCoderDenied(const QString& coder) {
  const QByteArray name = coder.toUpper().toLatin1();
  return MagickCore::IsRightsAuthorized(MagickCore::CoderPolicyDomain, MagickCore::ReadPolicyRights, name.constData()) ==
             MagickCore::MagickFalse &&
         MagickCore::IsRightsAuthorized(MagickCore::CoderPolicyDomain, MagickCore::WritePolicyRights, name.constData()) ==
             MagickCore::MagickFalse;
}

Status applyMagickPolicy() {
  std::unique_ptr<MagickCore::ExceptionInfo, decltype(&MagickCore::DestroyExceptionInfo)> exception(
      MagickCore::AcquireExceptionInfo(), &MagickCore::DestroyExceptionInfo);
  const QByteArray xml = policyXml();
  if (MagickCore::SetMagickSecurityPolicy(xml.constData(), exception.get()) == MagickCore::MagickFalse)
    return Failure::of(err::ImagingFirst, QStringLiteral("The image library's coder policy could not be set."));

  QStringList reachable;
  for (const QString& coder : forbiddenMagickCoders())
    if (!magickCoderDenied(coder)) reachable << coder;
  // Coders not on the allow-list must be denied too: spot-check a name no
  // list mentions.
  if (!magickCoderDenied(QStringLiteral("ANY-OTHER-CODER"))) reachable << QStringLiteral("(any other coder)");
  if (MagickCore::IsRightsAuthorized(MagickCore::PathPolicyDomain, MagickCore::ReadPolicyRights, "@list") !=
      MagickCore::MagickFalse)
    reachable << QStringLiteral("@file");
  for (const char* delegate : {"ps:alpha", "eps:alpha", "svg", "mpeg:decode", "https"})
    if (MagickCore::IsRightsAuthorized(MagickCore::DelegatePolicyDomain, MagickCore::ExecutePolicyRights, delegate) !=
        MagickCore::MagickFalse)
      reachable << QStringLiteral("delegate %1").arg(QLatin1String(delegate));
  if (!reachable.isEmpty())
    return Failure::of(err::ImagingFirst,
                       QStringLiteral("The image library's policy allows what it must not: %1.").arg(reachable.join(", ")));
  return success();
}

}  // namespace gw::imaging
