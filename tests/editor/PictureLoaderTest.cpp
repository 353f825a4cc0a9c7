// Opening a scalable picture in the editor: rendered into the icon's
// 32 x 32 square, not its own 16 x 16 raster in the top-left corner.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TestEnvironment.h"
#include "editor/PictureLoader.h"

namespace gw::editor {
namespace {

TEST(PictureLoader, ScalablePicturesFillTheIconSquare) {
  QTemporaryDir folder;
  const QString svg = gw::test::writeFile(
      folder.filePath(QStringLiteral("grid.svg")),
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
      "<rect width=\"8\" height=\"8\" fill=\"#ff0000\"/><rect x=\"4\" y=\"8\" width=\"12\" height=\"4\" "
      "fill=\"#0000ff\"/></svg>");
  const Outcome<LoadedPicture> loaded = loadPicture(svg);
  ASSERT_TRUE(loaded) << loaded.failure().text.toStdString();
  EXPECT_EQ(loaded->original.size(), QSize(32, 32));
  EXPECT_EQ(loaded->planes.color.pixel(15, 15), qRgb(255, 0, 0));
  EXPECT_EQ(loaded->planes.color.pixel(31, 20), qRgb(0, 0, 255));
  EXPECT_EQ(loaded->planes.color.pixel(8, 16), qRgb(0, 0, 255));
}

}  // namespace
}  // namespace gw::editor
