/*
 * Names the Magick++ coders the program accepts and those it refuses, and asks the backend whether
 * a coder is denied. The first list is the one magickCanUse searches, so a coder missing from it
 * is refused there even if the second list does not name it either.
 */
#include "imaging/MagickPolicy.h"

#include "imaging/MagickBackend.h"

namespace gw::imaging {

// Names are compared whole and with case, so "png" would not match. An alias needs its own entry:
// JPG is accepted because it is listed, not because JPEG is. The list is built on the first call,
// and the reference stays good for the rest of the run.
const QStringList& allowedMagickCoders() {
  // Raster formats only. HEIC and AVIF read through libheif, JP2 and J2K
  // through OpenJPEG. GROUP4 serves CALS and the TIFF fax variants, DIB
  // the bitmaps inside metafiles; G3
  // and FAX are raw fax; PCT/PICT, RAS/SUN, CAL/CALS are aliases.
  static const QStringList coders{
      QStringLiteral("BMP"),  QStringLiteral("BMP2"),   QStringLiteral("BMP3"),  QStringLiteral("PNG"),
      QStringLiteral("PNG8"), QStringLiteral("PNG24"),  QStringLiteral("PNG32"), QStringLiteral("JPEG"),
      QStringLiteral("JPG"),  QStringLiteral("GIF"),    QStringLiteral("GIF87"), QStringLiteral("TIFF"),
      QStringLiteral("TIF"),  QStringLiteral("GROUP4"), QStringLiteral("ICO"),   QStringLiteral("CUR"),
      QStringLiteral("TGA"),  QStringLiteral("PCX"),    QStringLiteral("PSD"),   QStringLiteral("SUN"),
      QStringLiteral("RAS"),  QStringLiteral("WPG"),    QStringLiteral("WMF"),   QStringLiteral("PICT"),
      QStringLiteral("PCT"),  QStringLiteral("CALS"),   QStringLiteral("CAL"),   QStringLiteral("FAX"),
      QStringLiteral("G3"),   QStringLiteral("PCD"),    QStringLiteral("WEBP"),  QStringLiteral("PNM"),
      QStringLiteral("PBM"),  QStringLiteral("PGM"),    QStringLiteral("PPM"),   QStringLiteral("MAC"),
      QStringLiteral("DIB"),  QStringLiteral("HEIC"),   QStringLiteral("AVIF"),  QStringLiteral("JP2"),
      QStringLiteral("J2K")};
  return coders;
}

// These coders do more than read pixels from the data given. MSL and MVG carry out drawing
// instructions, PS and PDF are page descriptions, URL and HTTP fetch from elsewhere, LABEL and
// PATTERN make up a picture, and X and SCREENSHOT reach the display. No name stands in both lists,
// and a new entry in either must keep it so.
const QStringList& forbiddenMagickCoders() {
  static const QStringList coders{
      QStringLiteral("MVG"),      QStringLiteral("MSL"),        QStringLiteral("SVG"),       QStringLiteral("MSVG"),
      QStringLiteral("PS"),       QStringLiteral("PS2"),        QStringLiteral("PS3"),       QStringLiteral("EPS"),
      QStringLiteral("EPSF"),     QStringLiteral("EPSI"),       QStringLiteral("EPI"),       QStringLiteral("EPT"),
      QStringLiteral("PDF"),      QStringLiteral("XPS"),        QStringLiteral("PCL"),       QStringLiteral("TXT"),
      QStringLiteral("TEXT"),     QStringLiteral("LABEL"),      QStringLiteral("CAPTION"),   QStringLiteral("PANGO"),
      QStringLiteral("URL"),      QStringLiteral("HTTP"),       QStringLiteral("HTTPS"),     QStringLiteral("FTP"),
      QStringLiteral("FILE"),     QStringLiteral("EPHEMERAL"),  QStringLiteral("INLINE"),    QStringLiteral("DATA"),
      QStringLiteral("MPR"),      QStringLiteral("MPRI"),       QStringLiteral("MIFF"),      QStringLiteral("SHOW"),
      QStringLiteral("WIN"),      QStringLiteral("X"),          QStringLiteral("VID"),       QStringLiteral("HTML"),
      QStringLiteral("MAGICK"),   QStringLiteral("XC"),         QStringLiteral("CLIPBOARD"), QStringLiteral("TILE"),
      QStringLiteral("PATTERN"),  QStringLiteral("MPEG"),       QStringLiteral("MP4"),       QStringLiteral("AVI"),
      QStringLiteral("IMPLICIT"), QStringLiteral("SCREENSHOT"), QStringLiteral("INFO"),      QStringLiteral("PREVIEW")};
  return coders;
}

// The answer comes from the library's own policy, not from the two lists above. Without a backend
// the coder counts as denied, so true alone does not show that the policy is in force;
// magickUsable tells the two cases apart. The first call may load the module.
bool magickCoderDenied(const QString& coder) {
  MagickBackend* backend = magickBackend();
  return backend == nullptr || backend->coderDenied(coder);
}

}  // namespace gw::imaging
