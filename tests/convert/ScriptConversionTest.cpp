/*
 * Tests the command-line conversion of pictures, first its argument parser alone and then whole
 * conversions that write real files. The fixture saves a small one-colour bitmap in a work folder,
 * and run() passes an argument list to the converter while catching its two text streams in out
 * and err. The tests then read the written file back, through the program's own readers or through
 * Qt, and compare size, depth or colour. Success is expected to give 0 and the target's path on
 * out; a refusal gives 1, an empty out, a text on err and no new file.
 */
#include <gtest/gtest.h>

#include <QImageReader>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include "TestEnvironment.h"
#include "convert/ScriptConversion.h"
#include "icons/IconFile.h"
#include "imaging/ImagingComponent.h"
#include "settings/HeldSettings.h"

namespace {

TEST(ScriptConversionArguments, Parsing) {
  // Two file names are the least that parses. An option needs a value after it, the value must be
  // a number, and an unknown option fails the whole list. "-3" after "--quality" counts as its
  // value although it begins with a dash.
  const struct {
    QStringList arguments;
    bool ok;
  } cases[] = {{{}, false},
               {{QStringLiteral("a.bmp")}, false},
               {{QStringLiteral("a.bmp"), QStringLiteral("b.png")}, true},
               {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--bits"), QStringLiteral("8"),
                 QStringLiteral("--entry"), QStringLiteral("14"), QStringLiteral("--flavor"), QStringLiteral("0"),
                 QStringLiteral("--quality"), QStringLiteral("-3")},
                true},
               {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--bits")}, false},
               {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--bits"), QStringLiteral("eight")}, false},
               {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--depth"), QStringLiteral("8")}, false}};
  for (const auto& c : cases)
    EXPECT_EQ(gw::parseScriptConversion(c.arguments).ok(), c.ok) << c.arguments.join(' ').toStdString();

  const auto full = gw::parseScriptConversion({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--quality"),
                                               QStringLiteral("-3"), QStringLiteral("--entry"), QStringLiteral("1")});
  ASSERT_TRUE(full.ok());
  EXPECT_EQ(full->quality, -3);
  EXPECT_EQ(full->entry, 1);
  // The depth was not among the arguments, so it must test as false, which keeps "not given" apart
  // from a depth that was asked for.
  EXPECT_FALSE(full->bits);
}

class ScriptConversion : public testing::Test {
 protected:
  // The checks here are EXPECT and not ASSERT because a failing ASSERT returns from the function,
  // which C++ does not allow GoogleTest to do in a constructor.
  ScriptConversion() {
    folder = gw::test::dataHome() + QStringLiteral("/work");
    QDir().mkpath(folder);
    source = folder + QStringLiteral("/in.bmp");
    QImage image(20, 10, QImage::Format_RGB32);
    // One flat colour lets later tests compare a single pixel after scaling or a change of format,
    // wherever the picture lands.
    image.fill(QColor(0, 120, 240));
    EXPECT_TRUE(image.save(source, "BMP"));
  }

  int run(const QStringList& arguments) {
    // A QTextStream on a string appends to it, so without clearing, a second run in the same test
    // would still show the text of the first.
    out.clear();
    err.clear();
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    return gw::convertFromCommandLine(arguments, outStream, errStream, 24);
  }

  QString folder;
  QString source;
  QString out;
  QString err;
};

TEST_F(ScriptConversion, WritesWithTheDialogsDefaults) {
  // ".bmp" is "Windows BMP", at the depth the dialog leaves selected (8).
  ASSERT_EQ(run({source, folder + QStringLiteral("/copy.bmp")}), 0) << err.toStdString();
  EXPECT_EQ(out, folder + QStringLiteral("/copy.bmp\n"));
  const auto info = gw::ImagingComponent::fileInfo(folder + QStringLiteral("/copy.bmp"));
  ASSERT_TRUE(info.ok());
  EXPECT_EQ(info->bitsPerPixel, 8);
  EXPECT_EQ(info->width, 20);
}

// An icon set of a scalable source: its 256-pixel picture rendered from the
// vector keeps the sharp edge a 32 x 16 raster scaled up would blur.
TEST_F(ScriptConversion, IconSetsOfScalablePicturesAreRenderedAtEverySize) {
  const QString svg = gw::test::writeFile(
      folder + QStringLiteral("/wide.svg"),
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 32 16\">"
      "<rect width=\"16\" height=\"16\" fill=\"#123456\"/><rect x=\"16\" y=\"8\" width=\"16\" height=\"8\" "
      "fill=\"#fedcba\"/></svg>");
  const QString icon = folder + QStringLiteral("/wide.ico");
  ASSERT_EQ(run({svg, icon, QStringLiteral("--entry"), QStringLiteral("25")}), 0) << err.toStdString();
  const QByteArray bytes = gw::test::readFile(icon);
  const auto entries = gw::readIconDirectory(bytes);
  ASSERT_TRUE(entries.ok());
  ASSERT_FALSE(entries->isEmpty());
  // The last entry is taken as the largest, which the size check below confirms. The check for an
  // empty directory above keeps the index from becoming -1.
  const auto largest = gw::decodeIconEntry(bytes, int(entries->size()) - 1);
  ASSERT_TRUE(largest.ok());
  const QImage picture = gw::iconToArgb(*largest);
  ASSERT_EQ(picture.size(), QSize(256, 256));
  // The picture fills the width and is centred in height (rows 64 to 191).
  EXPECT_EQ(qAlpha(picture.pixel(10, 63)), 0);
  // The scale is 256 / 32 = 8, so the drawing is 256 x 128 with (256 - 128) / 2 = 64 empty rows
  // above it. The first rectangle ends at column 16 * 8 - 1 = 127; the second starts at column 128
  // and row 64 + 8 * 8 = 128. These pixels touch the edge, so any blending breaks the exact
  // comparison.
  EXPECT_EQ(picture.pixel(127, 150), qRgb(0x12, 0x34, 0x56));
  EXPECT_EQ(picture.pixel(128, 150), qRgb(0xfe, 0xdc, 0xba));
  EXPECT_EQ(qAlpha(picture.pixel(128, 127)), 0);  // above the second rectangle: transparent
}

TEST_F(ScriptConversion, EntryDepthAndMissingExtension) {
  // The target has no extension; the chosen entry supplies ".bmp", and the printed path must
  // include it.
  ASSERT_EQ(run({source, folder + QStringLiteral("/os2"), QStringLiteral("--entry"), QStringLiteral("12"),
                 QStringLiteral("--bits"), QStringLiteral("24")}),
            0)
      << err.toStdString();
  EXPECT_EQ(out, folder + QStringLiteral("/os2.bmp\n"));
  const auto info = gw::ImagingComponent::fileInfo(folder + QStringLiteral("/os2.bmp"));
  ASSERT_TRUE(info.ok());
  EXPECT_EQ(info->bitsPerPixel, 24);
}

TEST_F(ScriptConversion, IconTarget) {
  ASSERT_EQ(run({source, folder + QStringLiteral("/small.ico")}), 0) << err.toStdString();
  // The icon is square at 32 x 32 although the source is 20 x 10.
  EXPECT_EQ(QImage(folder + QStringLiteral("/small.ico")).size(), QSize(32, 32));
}

// ".gif" used to open on "LEAD", which writes nothing; it and the other
// formats added since each have their entry now.
TEST_F(ScriptConversion, NewerFormatsAreWrittenByTheirExtension) {
  const struct {
    const char* name;
    const char* format;
    QSize size;
  } cases[] = {{"out.gif", "gif", {20, 10}}, {"out.webp", "webp", {20, 10}}, {"out.icns", "icns", {256, 256}}};
  for (const auto& c : cases) {
    const QString target = folder + QLatin1Char('/') + QLatin1String(c.name);
    ASSERT_EQ(run({source, target}), 0) << c.name << ": " << err.toStdString();
    // Through Qt's own readers (the largest picture of the Apple icon).
    QImageReader reader(target, c.format);
    // Starts with the first picture and replaces it when a wider one follows, so a file with one
    // picture and a set with several go through the same check.
    QImage back = reader.read();
    while (reader.jumpToNextImage())
      if (const QImage picture = reader.read(); picture.width() > back.width()) back = picture;
    EXPECT_EQ(back.size(), c.size) << c.name;
    EXPECT_EQ(back.pixelColor(back.width() / 2, back.height() / 2), QColor(0, 120, 240)) << c.name;
  }
  // The icon set by entry: the default sizes.
  ASSERT_EQ(run({source, folder + QStringLiteral("/set.ico"), QStringLiteral("--entry"), QStringLiteral("25")}), 0)
      << err.toStdString();
  EXPECT_EQ(QImageReader(folder + QStringLiteral("/set.ico")).imageCount(), 7);
}

// A folder where the settings file should be: the conversion is made, the
// folder is left as it is, and standard error says so once in the run.
TEST_F(ScriptConversion, ASettingsFileLeftAloneIsToldOnceOnStandardError) {
  // Takes pending notices until none is left; one held over from an earlier test in this process
  // would otherwise disturb the exact comparison of err.
  while (gw::settings::takeHeldSettingsNotice()) {
  }
  const QString settingsFile = gw::test::settingsFilePath();
  // A file below the settings file's own path turns that path into a folder. It also serves as the
  // witness, at the end, that the folder's content was not touched.
  gw::test::writeFile(settingsFile + QStringLiteral("/keep"), "x");
  ASSERT_EQ(run({source, folder + QStringLiteral("/copy.bmp")}), 0) << err.toStdString();
  EXPECT_EQ(out, folder + QStringLiteral("/copy.bmp\n"));
  EXPECT_EQ(err, QStringLiteral("glyphwork: The settings file \"") + settingsFile +
                     QStringLiteral("\" cannot be used: it is a folder. The program goes on with the settings it could "
                                    "read; changes to the settings last until it ends and are not saved, and the file "
                                    "is left as it is.\n"));
  // The folder is still in the way, so an empty err shows that the notice is not repeated within
  // the process.
  ASSERT_EQ(run({source, folder + QStringLiteral("/again.bmp")}), 0);
  EXPECT_TRUE(err.isEmpty()) << err.toStdString();
  EXPECT_EQ(QDir(settingsFile).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"keep"});
}

TEST_F(ScriptConversion, RefusalsGoToStandardError) {
  // A null message means that the refusal must say something but its wording is not pinned down.
  // The case with target "/in" and entry 19 becomes "in.bmp" once the extension is added, which is
  // the source itself, so the comparison of names has to come after that step.
  const struct {
    QStringList arguments;
    const char* message;
  } cases[] = {
      {{source, folder + QStringLiteral("/x.pcx"), QStringLiteral("--bits"), QStringLiteral("16")},
       "PCX is not written at 16 bits per pixel."},
      {{source, folder + QStringLiteral("/x.tif"), QStringLiteral("--flavor"), QStringLiteral("2")},
       "TIFF has no flavor 2."},
      {{source, folder + QStringLiteral("/x.tif"), QStringLiteral("--entry"), QStringLiteral("29")},
       "There is no format entry 29."},
      {{source, folder + QStringLiteral("/x.png"), QStringLiteral("--quality"), QStringLiteral("50")},
       "PNG takes no quality factor."},
      {{source, folder + QStringLiteral("/x.jpg"), QStringLiteral("--quality"), QStringLiteral("300")},
       "The quality factor is out of range."},
      {{source, folder + QStringLiteral("/x.cmp"), QStringLiteral("--quality"), QStringLiteral("2")},
       "LEAD at 1 bit takes the quality 0 or 1."},
      {{source, folder + QStringLiteral("/in"), QStringLiteral("--entry"), QStringLiteral("19")},
       "Source and destination file is the same. Cannot convert."},
      {{source, folder + QStringLiteral("/x.fpx")}, nullptr},
      {{folder + QStringLiteral("/missing.bmp"), folder + QStringLiteral("/x.bmp")}, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.arguments), 1) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(err.isEmpty());
    if (c.message) {
      EXPECT_EQ(err.trimmed().toStdString(), c.message);
    }
  }
  // Checked after all refusals together: the source alone may remain, and listing hidden files as
  // well catches a temporary file left behind.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("in.bmp")});
}

}  // namespace
