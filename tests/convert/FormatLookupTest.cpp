/*
 * Checks two lookups against fixed lists: from a file name to the entry the options dialog opens
 * on, and from a format code to the extension of the written file. They are not inverses of each
 * other. Codes 6 and 74 both give bmp, for example, while a .bmp name leads to entry 19 alone.
 */
#include <gtest/gtest.h>

#include "convert/FormatLookup.h"

namespace {

// Entry 0 is both the answer for .cmp and the fallback for anything unknown. The names ending in
// .ebp and .cns make sure that the last three letters of webp and icns do not match by themselves,
// and the last case that a dot in a folder name is not taken for an extension.
TEST(FormatLookup, EntryByTargetExtension) {
  const struct {
    const char* name;
    int entry;
  } cases[] = {{"a.cmp", 0},
               {"a.jpg", 1},
               {"a.cal", 3},
               {"a.fax", 5},
               {"a.eps", 6},
               {"a.img", 7},
               {"a.pct", 9},
               {"a.mac", 10},
               {"a.msp", 11},
               {"a.bmp", 19},
               {"a.pcx", 13},
               {"a.png", 14},
               {"a.psd", 15},
               {"a.ras", 16},
               {"a.tga", 17},
               {"a.tif", 18},
               {"a.wfx", 20},
               {"a.wmf", 21},
               {"a.wpg", 22},
               {"a.fpx", 23},
               {"a.ico", 24},
               {"/p/CAT.ICO", 24},
               {"a.gif", 26},
               {"a.jpeg", 0},
               {"a.tiff", 0},
               {"cat", 0},
               {"", 0},
               {"x.Bmp", 19},
               // After the classic list: the whole four-letter extensions.
               {"a.webp", 27},
               {"A.WEBP", 27},
               {"a.icns", 28},
               {"a.ebp", 0},
               {"a.cns", 0},
               {"dir.webp/x", 0}};
  for (const auto& c : cases) EXPECT_EQ(gw::GetFormatIndex(QString::fromUtf8(c.name)), c.entry) << c.name;
}

// Unknown codes give an empty string. So does 80, the code of the FlashPix entry.
TEST(FormatLookup, ExtensionByFormatCode) {
  const struct {
    int code;
    const char* extension;
  } cases[] = {{20, "cmp"}, {21, "cmp"},  {22, "cmp"},   {24, "cmp"},   {26, "cmp"},  {30, "cmp"}, {11, "jpg"},
               {23, "jpg"}, {6, "bmp"},   {74, "bmp"},   {3, "tif"},    {10, "tif"},  {4, "tga"},  {1, "pcx"},
               {2, "gif"},  {63, "eps"},  {50, "cal"},   {69, "wfx"},   {70, "wfx"},  {71, "ica"}, {72, "ica"},
               {73, "ica"}, {84, "ico"},  {15, "wmf"},   {54, "wpg"},   {55, "ras"},  {51, "mac"}, {56, "pct"},
               {53, "msp"}, {52, "img"},  {25, "fax"},   {66, "fax"},   {67, "fax"},  {68, "fax"}, {27, "gp3"},
               {28, "gp3"}, {29, "gp4"},  {75, "png"},   {76, "psd"},   {0, ""},      {80, ""},    {5, ""},
               {-1, ""},    {100, "ico"}, {101, "webp"}, {102, "webp"}, {103, "icns"}};
  for (const auto& c : cases)
    EXPECT_EQ(gw::GetFormatExt(static_cast<qint16>(c.code)), QString::fromUtf8(c.extension)) << c.code;
}

}  // namespace
