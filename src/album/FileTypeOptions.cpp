/*
 * Holds the table of file types and looks it up in both directions, from option number to caption
 * or pattern and from pattern back to number. The position in the table is the option number, so
 * the constants in the header depend on the order of the rows. The combined pattern is written out
 * rather than built from the other rows, so a format added to the table has to be added there too.
 */
#include "album/FileTypeOptions.h"

namespace gw {

const std::array<FileTypeOption, kFileTypeOptionCount> kFileTypeOptions{{
    {".bmp (Bitmap)", "*.bmp"},
    {".cal (CALS Raster)", "*.cal"},
    {".jpg (JPEG)", "*.jpg"},
    {".eps (Encapsulated Postcript)", "*.eps"},
    {".fax (Raw fax)", "*.fax"},
    {".ica (IBM IOCA)", "*.ica"},
    {".img (GEM)", "*.img"},
    {".mac (Mac Paint)", "*.mac"},
    {".msp (Microsoft Paint)", "*.msp"},
    {".pct (Mac PICT)", "*.pct"},
    {".pcx (ZSoft)", "*.pcx"},
    {".png (Portable Network Graphics)", "*.png"},
    {".psd (Adobe PhotoShop 3.0)", "*.psd"},
    {".ras (Sun Raster)", "*.ras"},
    {".tga (Targa)", "*.tga"},
    {".tif (TIFF)", "*.tif"},
    {".wfx (WinFAX)", "*.wfx"},
    {".wmf (Windows Metafile)", "*.wmf"},
    {".wpg (WordPerfect)", "*.wpg"},
    {".pcd (Kodak Photo CD)", "*.pcd"},
    {".fpx (Kodak FlashPix)", "*.fpx"},
    {".avi (Microsoft Video for Windows)", "*.avi"},
    {".mpg (MPEG)", "*.mpg"},
    {".mov (Apple QuickTime)", "*.mov"},
    {".gif (Graphic Interchange Format)", "*.gif"},
    {".cmp (LEAD compress)", "*.cmp"},
    {".ico (Windows icon)", "*.ico"},
    {".tbw (Glyphwork 95 thumbnail)", "*.tbw"},
    {"All supported image formats",
     "*.bmp;*.cal;*.jpg;*.eps;*.fax;*.ica;*.img;*.mac;*.msp;*.pct;*.pcx;*.png;*.psd;*.ras;*.tga;*.tif;*.wfx;*.wmf;*.wpg;"
     "*.pcd;*.fpx;*.avi;*.mpg;*.mov;*.gif;*.cmp;*.ico;*.tbw;"
     // the formats read since
     "*.avif;*.heic;*.heif;*.jp2;*.j2k;*.svg;*.svgz;*.xpm;*.xbm;*.rgb;*.sgi;*.bw;*.dcx"},
    {".avif .heic .jp2 (AVIF, HEIF, JPEG 2000)", "*.avif;*.heic;*.heif;*.jp2;*.j2k"},
    {".svg .svgz (Scalable Vector Graphics)", "*.svg;*.svgz"},
}};

// A number outside the table gives an empty text instead of reading past its end.
QString fileTypeCaption(int option) {
  return option >= 0 && option < kFileTypeOptionCount ? QString::fromLatin1(kFileTypeOptions[option].caption)
                                                      : QString();
}

QString fileTypePattern(int option) {
  return option >= 0 && option < kFileTypeOptionCount ? QString::fromLatin1(kFileTypeOptions[option].pattern)
                                                      : QString();
}

// Compares the whole text, letter case and order of parts included: "*.png" gives 11, while
// "*.PNG" or "*.png;*.gif" gives 28.
int fileTypeOptionFor(const QString& pattern) {
  for (int i = 0; i < kFileTypeOptionCount; ++i)
    if (pattern == QLatin1String(kFileTypeOptions[i].pattern)) return i;
  return kAllSupportedOption;
}

}  // namespace gw
