/*
 * Turns a file's extension into the filter text of a save dialog with one lookup in a fixed table.
 * The table is shared by all calls and never changes once built, so the same extension gives the
 * same text each time.
 */
#include "album/fileops/DialogFilter.h"

#include <QHash>

namespace gw {

QString GetDialogFilter(const QString& extension) {
  // Built on the first call and kept for later ones. Each value is a label, a bar and the name
  // pattern. Keys are three letters long, which is why "*.svgz" is found under "vgz", its last
  // three letters.
  static const QHash<QString, QString> filters{
      {QStringLiteral("ico"), QStringLiteral("Icon (*.ico)|*.ico")},
      {QStringLiteral("cmp"), QStringLiteral("LEAD (*.cmp)|*.cmp")},
      {QStringLiteral("jpg"), QStringLiteral("JPEG (*.jpg)|*.jpg")},
      {QStringLiteral("fax"), QStringLiteral("Raw FAX (*.fax)|*.fax")},
      {QStringLiteral("cal"), QStringLiteral("CALS Raster (*.cal)|*.cal")},
      {QStringLiteral("eps"), QStringLiteral("Encap. Poscript (*.eps)|*.eps")},
      {QStringLiteral("img"), QStringLiteral("GEM (*.img)|*.img")},
      {QStringLiteral("pct"), QStringLiteral("Mac PICT (*.pct)|*.pct")},
      {QStringLiteral("mac"), QStringLiteral("Mac Paint (*.mac)|*.mac")},
      {QStringLiteral("msp"), QStringLiteral("Microsoft Paint (*.msp)|*.msp")},
      {QStringLiteral("bmp"), QStringLiteral("Bitmap (*.bmp)|*.bmp")},
      {QStringLiteral("pcx"), QStringLiteral("ZSoft PCX (*.pcx)|*.pcx")},
      {QStringLiteral("png"), QStringLiteral("Port. Net. Graph. (*.png)|*.png")},
      {QStringLiteral("psd"), QStringLiteral("Photoshop 3.0 (*.psd)|*.psd")},
      {QStringLiteral("ras"), QStringLiteral("Sun Raster (*.ras)|*.ras")},
      {QStringLiteral("tga"), QStringLiteral("Targa (*.tga)|*.tga")},
      {QStringLiteral("tif"), QStringLiteral("TIFF (*.tif)|*.tif")},
      {QStringLiteral("wfx"), QStringLiteral("WinFAX (*.wfx)|*.wfx")},
      {QStringLiteral("wmf"), QStringLiteral("Windows Metafile (*.wmf)|*.wmf")},
      {QStringLiteral("wpg"), QStringLiteral("WordPerfect (*.wpg)|*.wpg")},
      {QStringLiteral("svg"), QStringLiteral("Scalable Vector Graphics (*.svg)|*.svg")},
      {QStringLiteral("vgz"), QStringLiteral("Compressed SVG (*.svgz)|*.svgz")},
  };
  // The match is exact and case-sensitive: "png" finds its entry, "PNG" does not. A missing key
  // gives a null QString and adds nothing to the table.
  return filters.value(extension);
}

}  // namespace gw
