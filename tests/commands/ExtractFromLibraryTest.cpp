// Extracting every icon of a real library (made with the MinGW resource
// tools): the files are complete, opaque icons at the display's depth.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "IconLibrary.h"
#include "TestEnvironment.h"
#include "app/commands/ExtractionCommands.h"
#include "icons/IconFile.h"
#include "icons/ProgramIcons.h"
#include "ScriptedPrompter.h"

namespace gw {
namespace {

// A library of three icon groups in red, green and blue.
QString buildLibrary(const QString& folder) {
  QList<test::ResourceIcon> groups;
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
  for (int i = 0; i < 3; ++i) {
    QImage colour(32, 32, QImage::Format_RGB32);
    colour.fill(colours[i]);
    // Black in the mask means opaque, so the whole square shows its colour.
    QImage mask(32, 32, QImage::Format_RGB32);
    mask.fill(Qt::black);
    groups.append({QStringLiteral("ICON%1").arg(i), encodeIcon4WithMask(colour, mask)});
  }
  return test::buildLibrary(folder, groups, test::Machine::X64, nullptr, QStringLiteral("icons.dll"));
}

TEST(ExtractFromLibraryTest, EveryIconBecomesAnIconFile) {
  QTemporaryDir folder;
  const QString library = buildLibrary(folder.path());
  // An empty path means that the library could not be built, which skips the test instead of
  // failing it.
  if (library.isEmpty()) GTEST_SKIP() << "the MinGW resource tools are not installed";
  ASSERT_EQ(IconCount(library), 3);

  ScriptedPrompter prompter;
  Desktop desktop;
  // Fixes the depth at which the icons are written, so the file size checked below does not depend
  // on the machine.
  desktop.forceScreenDepth(24);
  SharedValues values;
  values.filterMode = FilterMode::ProgramsAndLibraries;
  values.iconCount = IconCount(library);
  AppContext context{prompter, desktop, values};
  AlbumActions actions;
  actions.currentProgram = [&] { return library; };
  QString folderLine;
  actions.setFolderLine = [&](const QString& text) { folderLine = text; };

  const QString out = folder.filePath(QStringLiteral("out"));
  QDir().mkpath(out);
  // Only "app" is kept of the chosen name; the icon's number and the extension are added to it,
  // giving app0.ico to app2.ico.
  prompter.chooseFile(out + QStringLiteral("/app.ico"));
  ExtractionCommands(context, actions).mnuExtractAll_Click();

  // Holds the last progress line only. It counts from 0, so the third of three icons is announced
  // as 2.
  EXPECT_EQ(folderLine, QStringLiteral("Extracting icon 2 of 3"));
  const QColor expected[] = {Qt::red, Qt::green, Qt::blue};
  for (int i = 0; i < 3; ++i) {
    const QString icon = out + QStringLiteral("/app%1.ico").arg(i);
    // An icon directory of 6 + 16 bytes, a 40-byte bitmap header, 32 x 32 pixels of 3 bytes (3072)
    // and a mask of 32 rows of 4 bytes (128) add up to 3262.
    EXPECT_EQ(QFileInfo(icon).size(), 3262) << icon.toStdString();
    const Outcome<IconImage> read = readIconFile(icon);
    // Has to stop the test here, because the next line reads the image out of the result.
    ASSERT_TRUE(read.ok()) << icon.toStdString();
    EXPECT_EQ(read->color.pixelColor(16, 16), expected[i]);
  }
  // Neither a replace question nor an error came up.
  EXPECT_EQ(prompter.messages().size(), 0u);
}

}  // namespace
}  // namespace gw
