// Icon files read by the decoding helper: the icon reader there gives what
// it gives in this process (image, mask, depth, failures), and a decoder
// that aborts on an icon's PNG image costs that file only.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "FaultInjection.h"
#include "IconLibrary.h"
#include "IconTestData.h"
#include "TestEnvironment.h"
#include "icons/IconDecodeService.h"
#include "icons/IconFile.h"
#include "icons/ProgramIconRun.h"
#include "icons/ProgramIcons.h"

namespace gw {
namespace {

using test::iconDib;
using test::iconFile;
using test::patternImage;

struct IconCase {
  const char* name;
  QByteArray bytes;  // empty: no file
};

void PrintTo(const IconCase& c, std::ostream* out) { *out << c.name; }

class IconsReadInTheHelper : public testing::TestWithParam<IconCase> {};

TEST_P(IconsReadInTheHelper, AsTheIconReaderReadsThemHere) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("icon.ico"));
  if (!GetParam().bytes.isEmpty()) test::writeFile(path, GetParam().bytes);
  const Outcome<IconImage> here = readIconFile(path);
  const Outcome<IconImage> there = readIconFileOutside(path);
  ASSERT_EQ(there.ok(), here.ok()) << (there ? "" : there.failure().text.toStdString());
  if (!here) {
    EXPECT_EQ(there.failure().number, here.failure().number);
    EXPECT_EQ(there.failure().text, here.failure().text);
    return;
  }
  EXPECT_EQ(there->bitsPerPixel, here->bitsPerPixel);
  EXPECT_EQ(there->color, here->color);
  EXPECT_EQ(there->mask, here->mask);
  EXPECT_EQ(there->mask.format(), QImage::Format_Mono);
  EXPECT_EQ(iconToArgb(*there), iconToArgb(*here));
}

INSTANTIATE_TEST_SUITE_P(
    Icons, IconsReadInTheHelper,
    testing::Values(IconCase{"FourBits", iconFile({iconDib(patternImage(32, 32, 16, true), 4)})},
                    IconCase{"Png256", iconFile({test::pngBytes(patternImage(256, 256, 1000, true))})},
                    // The 32 x 32 image is chosen among the others.
                    IconCase{"ThirtyTwoAmongOthers", iconFile({iconDib(patternImage(16, 16, 16, true), 4),
                                                               test::pngBytes(patternImage(256, 256, 1000, true)),
                                                               iconDib(patternImage(32, 32, 1000, true), 32)})},
                    // No 32 x 32 image: the nearest, scaled.
                    IconCase{"ScaledFromAPng", iconFile({test::pngBytes(patternImage(48, 48, 1000, true))})},
                    IconCase{"Damaged", QByteArray("\0\0\1\0\5\0junk", 10)}, IconCase{"Missing", QByteArray()}),
    [](const testing::TestParamInfo<IconCase>& info) { return info.param.name; });

// Of an icon file an icon set is made from its largest image; of any other
// file, the picture.
TEST(IconSetSource, IsTheLargestImageOfAnIconElseThePicture) {
  QTemporaryDir folder;
  const QImage large = patternImage(64, 64, 1000, true);
  const QString icon = test::writeFile(folder.filePath(QStringLiteral("set.ico")),
                                       iconFile({iconDib(patternImage(32, 32, 16, true), 4), test::pngBytes(large)}));
  const Outcome<QImage> fromIcon = iconSetSourceOutside(icon, 1024);
  ASSERT_TRUE(fromIcon) << fromIcon.failure().text.toStdString();
  EXPECT_EQ(*fromIcon, test::expectedArgb(large));

  const QString png = folder.filePath(QStringLiteral("wide.png"));
  ASSERT_TRUE(patternImage(400, 200, 1000, false).save(png));
  const Outcome<QImage> fromPicture = iconSetSourceOutside(png, 100);
  ASSERT_TRUE(fromPicture) << fromPicture.failure().text.toStdString();
  EXPECT_EQ(fromPicture->size(), QSize(100, 50));
}

TEST(IconDecodeService, AnIconWhosePngImageAbortsItsDecoderCostsThatFileOnly) {
  QTemporaryDir folder;
  const QString aborting = test::writeIconThatAborts(folder.path());
  ASSERT_FALSE(aborting.isEmpty());
  const QString fine = folder.filePath(QStringLiteral("fine.ico"));
  ASSERT_TRUE(test::writePngIcon(fine));
  const test::InjectedPngAbort fault(test::kIconAbortMarker);
  const Outcome<IconImage> opened = readIconFileOutside(aborting);
  const Outcome<QImage> madeFrom = iconSetSourceOutside(aborting, 256);
  ASSERT_FALSE(opened);
  ASSERT_FALSE(madeFrom);
  for (const Failure& lost : {opened.failure(), madeFrom.failure()}) {
    EXPECT_EQ(lost.number, err::InvalidFileFormat);
    EXPECT_EQ(lost.text, QStringLiteral("The file could not be read: its reader stopped (Aborted)."));
  }
  const Outcome<IconImage> next = readIconFileOutside(fine);
  ASSERT_TRUE(next) << next.failure().text.toStdString();
  EXPECT_EQ(next->color.size(), QSize(32, 32));
  EXPECT_EQ(next->mask.pixelIndex(0, 0), 1);
  EXPECT_EQ(next->mask.pixelIndex(31, 31), 0);
}

// The icons of a program read in the helper, alone or a run at a time,
// are what the resource reader gives here: every kind of image, across the
// end of a run and in the short last run, and past the last icon.
TEST(ProgramIconsReadInTheHelper, AsTheResourceReaderReadsThemHere) {
  const QList<QByteArray> kinds = {
      iconFile({iconDib(patternImage(32, 32, 16, true), 4)}),
      iconFile({iconDib(patternImage(32, 32, 1000, true), 32)}),
      iconFile({iconDib(patternImage(32, 32, 1000, false), 24)}),
      iconFile({test::pngBytes(patternImage(48, 48, 1000, true))}),
      iconFile({iconDib(patternImage(16, 16, 256, true), 8), test::pngBytes(patternImage(256, 256, 1000, true))}),
  };
  QList<test::ResourceIcon> groups;
  for (int i = 0; i < ProgramIconsOutside::kRunLength + 3; ++i)
    groups.append({QString::number(i + 1), kinds[i % kinds.size()]});
  QTemporaryDir folder;
  QString why;
  const QString path = test::buildLibrary(folder.path(), groups, test::Machine::X64, &why);
  if (path.isEmpty()) GTEST_SKIP() << "the mingw-w64 binutils are needed: " << why.toStdString();
  const Outcome<ProgramIcons> program = ProgramIcons::open(path);
  ASSERT_TRUE(program.ok());
  const Outcome<int> count = programIconCountOutside(path);
  ASSERT_TRUE(count.ok()) << count.failure().text.toStdString();
  EXPECT_EQ(*count, program->count());

  ProgramIconsOutside run(path);
  for (int i : {0, 1, 2, 3, 4, ProgramIconsOutside::kRunLength - 1, ProgramIconsOutside::kRunLength,
                ProgramIconsOutside::kRunLength + 2, ProgramIconsOutside::kRunLength + 3, 2}) {
    SCOPED_TRACE(i);
    const Outcome<IconImage> here = program->icon(i);
    for (const Outcome<IconImage>& there : {run.icon(i), programIconOutside(path, i)}) {
      ASSERT_EQ(there.ok(), here.ok()) << (there ? "" : there.failure().text.toStdString());
      if (!here) {
        EXPECT_EQ(there.failure().number, here.failure().number);
        continue;
      }
      EXPECT_EQ(there->bitsPerPixel, here->bitsPerPixel);
      EXPECT_EQ(there->color.format(), here->color.format());
      EXPECT_EQ(there->color, here->color);
      EXPECT_EQ(there->mask, here->mask);
      EXPECT_EQ(drawIconOn(*there, Qt::cyan), drawIconOn(*here, Qt::cyan));
    }
  }
}

// A run whose helper dies on one icon's PNG image is read again icon by
// icon: that icon fails, the others come.
TEST(ProgramIconsReadInTheHelper, AnIconWhoseDecoderAbortsCostsThatIconOnly) {
  QTemporaryDir folder;
  const QString path = test::writeLibraryThatAborts(folder.path());
  if (path.isEmpty()) GTEST_SKIP() << "the mingw-w64 binutils are needed";
  const test::InjectedPngAbort fault(QLatin1Char('/') + test::kLibraryAbortMarker);
  ProgramIconsOutside run(path);
  for (int i : {0, 1, 2}) {
    const Outcome<IconImage> icon = run.icon(i);
    ASSERT_EQ(icon.ok(), i != 1) << i;
    if (!icon) {
      EXPECT_EQ(icon.failure().text, QStringLiteral("The file could not be read: its reader stopped (Aborted)."));
      continue;
    }
    EXPECT_EQ(icon->color.pixelColor(16, 16), QColor(Qt::red));
  }
}

}  // namespace
}  // namespace gw
