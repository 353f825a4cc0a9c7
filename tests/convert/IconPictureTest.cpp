/*
 * Checks how a picture is fitted into a 32 x 32 icon: its scaled size, the depth of the canvas and
 * its place on the background.
 */
#include <gtest/gtest.h>

#include "convert/IconPicture.h"

namespace {

// 50 x 32 gives 32 * 32 / 50 = 20.48, so 20. Halves go to the even number: 64 x 5 gives 2.5 and
// becomes 2, 64 x 7 gives 3.5 and becomes 4. A side never drops below 1, and an empty size gives
// the full square.
TEST(IconPicture, SizeKeepsTheLongerSideAt32) {
  const struct {
    QSize source;
    bool preserve;
    QSize expected;
  } cases[] = {{{64, 32}, true, {32, 16}}, {{32, 64}, true, {16, 32}}, {{64, 32}, false, {32, 32}},
               {{50, 32}, true, {32, 20}}, {{32, 50}, true, {20, 32}}, {{48, 48}, true, {32, 32}},
               {{64, 3}, true, {32, 2}},   {{64, 5}, true, {32, 2}},   {{64, 7}, true, {32, 4}},
               {{1000, 1}, true, {32, 1}}, {{16, 16}, true, {32, 32}}, {{0, 0}, true, {32, 32}}};
  for (const auto& c : cases)
    EXPECT_EQ(gw::iconPictureSize(c.source, c.preserve), c.expected)
        << c.source.width() << "x" << c.source.height() << (c.preserve ? " kept" : " stretched");
}

TEST(IconPicture, CanvasDepthFollowsTheDisplay) {
  const struct {
    int display;
    int depth;
  } cases[] = {{0, 24}, {1, 4}, {4, 4}, {8, 8}, {15, 16}, {16, 16}, {24, 24}, {32, 24}};
  for (const auto& c : cases) EXPECT_EQ(gw::iconCanvasDepth(c.display), c.depth) << c.display;
}

TEST(IconPicture, SmallPictureSitsTopLeftOnTheBackground) {
  QImage picture(32, 16, QImage::Format_ARGB32);
  picture.fill(QColor(0, 0, 255));
  // One transparent pixel inside the picture shows that the background comes through there too,
  // not only in the free rows below.
  picture.setPixelColor(5, 5, Qt::transparent);
  const QImage canvas = gw::onIconCanvas(picture, QColor(10, 20, 30));
  ASSERT_EQ(canvas.size(), QSize(32, 32));
  EXPECT_EQ(canvas.pixelColor(0, 0), QColor(0, 0, 255));
  EXPECT_EQ(canvas.pixelColor(31, 15), QColor(0, 0, 255));
  EXPECT_EQ(canvas.pixelColor(0, 16), QColor(10, 20, 30));
  EXPECT_EQ(canvas.pixelColor(5, 5), QColor(10, 20, 30));
}

}  // namespace
