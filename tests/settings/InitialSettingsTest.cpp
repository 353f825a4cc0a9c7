/*
 * Seeds the settings from a shipped ini file and checks the number of values written: all of them
 * at a first start, none when the user already has them or the file is missing.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "TestEnvironment.h"
#include "settings/InitialSettings.h"
#include "settings/Settings.h"

namespace gw::settings {
namespace {

// Three keys in two sections, hence the count of 3 below; the comment line is not counted.
// GridOn=-1 is read back as true.
const QByteArray kInitial =
    "; first values\n[Color Palette]\nColorBox01=255\nColorBox48=16777215\n\n[Editing Grid]\nGridOn=-1\n";

TEST(InitialSettings, AFirstStartTakesTheShippedValuesAndLaterStartsKeepTheirOwn) {
  QTemporaryDir folder;
  const QString initial = test::writeFile(folder.filePath("initial-settings.ini"), kInitial);

  EXPECT_EQ(seedInitialSettings(initial), 3);
  EXPECT_EQ(ReadSetting(QString(section::ColorPalette), colorBoxName(1)), QString("255"));
  EXPECT_EQ(ReadSetting(QString(section::ColorPalette), colorBoxName(48)), QString("16777215"));
  EXPECT_TRUE(readFlag(GridOn));

  // The user's own choice survives the next start.
  writeFlag(GridOn, false);
  EXPECT_EQ(seedInitialSettings(initial), 0);
  EXPECT_FALSE(readFlag(GridOn));
}

TEST(InitialSettings, AMissingShippedFileWritesNothing) {
  EXPECT_EQ(seedInitialSettings(QStringLiteral("/nonexistent/initial-settings.ini")), 0);
  // Holds only if no settings file is left over from an earlier test.
  EXPECT_FALSE(QFile::exists(test::settingsFilePath()));
}

}  // namespace
}  // namespace gw::settings
