/*
 * Pins the exact wording of the album's count and information lines, and the mapping between
 * file-type options and their pattern strings. Each check calls a free function with fixed input
 * and compares the result with literal text or an option number, so a changed word, separator or
 * pattern order fails here.
 */
#include <gtest/gtest.h>

#include "album/AlbumTexts.h"
#include "album/FileTypeOptions.h"

namespace gw {
namespace {

// Zero counts as singular, so 0 gives "0 file" and the plural starts at 2. iconsMaybeInText keeps
// its "(s)" even for a count of 1.
TEST(AlbumTexts, CountLinesTakeTheSingularBelowTwo) {
  struct Case {
    QString text;
    const char* expected;
  } cases[] = {
      {filesCountText(0), "0 file"},
      {filesCountText(1), "1 file"},
      {filesCountText(5), "5 files"},
      {imagesCountText(0), "0 image"},
      {imagesCountText(1), "1 image"},
      {imagesCountText(2), "2 images"},
      {iconsInText(0, QString()), "0 icon in "},
      {iconsInText(1, "a.exe"), "1 icon in a.exe"},
      {iconsInText(61, "shell.dll"), "61 icons in shell.dll"},
      {iconsMaybeInText(1, "a.exe"), "1 icon(s) in a.exe"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, QString::fromLatin1(c.expected));
}

TEST(AlbumTexts, InformationLineGroupsThousands) {
  // The third factor is two to the power of the bit depth: 8 gives 256 and 24 gives 16,777,216.
  EXPECT_EQ(imageInformationLine(640, 480, 8, 12345), "(640x480x256) 12,345 bytes");
  EXPECT_EQ(imageInformationLine(32, 32, 24, 3126), "(32x32x16,777,216) 3,126 bytes");
  EXPECT_EQ(colourCountText(1), "2");
  EXPECT_EQ(colourCountText(32), "4,294,967,296");
  // Two to the 64th is one more than an unsigned 64-bit integer can hold, so a plain 64-bit shift
  // could not produce this text.
  EXPECT_EQ(colourCountText(64), "18,446,744,073,709,551,616");
  EXPECT_EQ(unrecognizedImageLine(1234), "Unrecognized image! (1,234 bytes)");
}

TEST(FileTypeOptions, StoredPatternSelectsItsOption) {
  // Option numbers match the zero-based place in the combined pattern below: *.bmp comes first as
  // 0 and *.gif is the 25th entry, 24. Inserting a format before it would shift the number.
  EXPECT_EQ(fileTypeOptionFor("*.gif"), 24);
  EXPECT_EQ(fileTypeCaption(24), ".gif (Graphic Interchange Format)");
  EXPECT_EQ(fileTypeOptionFor("*.bmp"), 0);
  EXPECT_EQ(fileTypeOptionFor("*.GIF"), kAllSupportedOption);  // exact text only
  EXPECT_EQ(fileTypeOptionFor("*.xyz"), kAllSupportedOption);
  EXPECT_EQ(fileTypeOptionFor(""), kAllSupportedOption);
  EXPECT_EQ(fileTypeCaption(kAllSupportedOption), "All supported image formats");
  EXPECT_EQ(fileTypeOptionFor(fileTypePattern(kAllSupportedOption)), kAllSupportedOption);
  // The formats read since follow the classic pattern and get choices after it.
  EXPECT_EQ(
      fileTypePattern(kAllSupportedOption),
      "*.bmp;*.cal;*.jpg;*.eps;*.fax;*.ica;*.img;*.mac;*.msp;*.pct;*.pcx;*.png;*.psd;*.ras;*.tga;*.tif;*.wfx;*.wmf;"
      "*.wpg;*.pcd;*.fpx;*.avi;*.mpg;*.mov;*.gif;*.cmp;*.ico;*.tbw;"
      "*.avif;*.heic;*.heif;*.jp2;*.j2k;*.svg;*.svgz;*.xpm;*.xbm;*.rgb;*.sgi;*.bw;*.dcx");
  // A stored classic pattern still opens the dialog on "All supported image formats".
  EXPECT_EQ(fileTypeOptionFor("*.bmp;*.cal;*.jpg;*.eps;*.fax;*.ica;*.img;*.mac;*.msp;*.pct;*.pcx;*.png;*.psd;*.ras;"
                              "*.tga;*.tif;*.wfx;*.wmf;*.wpg;*.pcd;*.fpx;*.avi;*.mpg;*.mov;*.gif;*.cmp;*.ico;*.tbw"),
            kAllSupportedOption);
  // One option can cover several extensions; its stored text is the whole semicolon-joined list in
  // this order.
  EXPECT_EQ(fileTypePattern(kModernPhotoOption), "*.avif;*.heic;*.heif;*.jp2;*.j2k");
  EXPECT_EQ(fileTypeOptionFor("*.avif;*.heic;*.heif;*.jp2;*.j2k"), kModernPhotoOption);
  EXPECT_EQ(fileTypeCaption(kScalableOption), ".svg .svgz (Scalable Vector Graphics)");
  EXPECT_EQ(fileTypeOptionFor("*.svg;*.svgz"), kScalableOption);
}

}  // namespace
}  // namespace gw
