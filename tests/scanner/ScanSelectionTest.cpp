// Fitting the scan into the box and choosing an area of it.

#include <gtest/gtest.h>

#include "icons/scanner/ScanFit.h"
#include "icons/scanner/ScanSelection.h"

namespace gw {
namespace {

TEST(FitImageToBox, ShowsTheWholeScanAsLargeAsItFits) {
  const QSize box(245, 320);
  struct FitCase {
    QSize image;
    QRect expected;
  };
  const FitCase cases[] = {
      {{100, 200}, {0, 0, 160, 320}},  // tall: full height
      {{400, 100}, {0, 0, 245, 61}},   // wide: full width, remainder dropped
      {{157, 196}, {0, 0, 245, 305}},  // nearly square: would overflow the width at full height
      {{300, 300}, {0, 0, 245, 245}}, {{1, 5000}, {0, 0, 1, 320}}, {{0, 10}, {}},
  };
  for (const FitCase& c : cases) {
    const QRect shown = fitImageToBox(c.image, box);
    EXPECT_EQ(shown, c.expected) << c.image.width() << "x" << c.image.height();
    EXPECT_TRUE(QRect(QPoint(0, 0), box).contains(shown) || shown.isNull());
  }
}

class ScanSelectionTest : public testing::Test {
 protected:
  void SetUp() override {
    // A 490 x 640 scan shown at half size in the 245 x 320 box.
    selection.setDisplay(QRect(0, 0, 245, 320), QSize(490, 640));
    selection.restart();
  }
  std::optional<QRect> drag(QPoint from, QPoint to) {
    selection.mouseDown(from);
    selection.mouseMove(to, true);
    return selection.mouseUp();
  }
  ScanSelection selection;
};

TEST_F(ScanSelectionTest, TurnsTheBandIntoScanPixelsInAnyDirection) {
  selection.mouseDown(QPoint(50, 60));
  selection.mouseMove(QPoint(20, 10), true);
  EXPECT_EQ(selection.band(), QRect(20, 10, 30, 50));
  const std::optional<QRect> area = selection.mouseUp();
  EXPECT_EQ(area, QRect(40, 20, 60, 100));
  EXPECT_EQ(selection.keptArea(), QRect(20, 10, 30, 50));
  EXPECT_FALSE(selection.band());
  // Once an area is taken, the mouse does nothing until "Reselect".
  EXPECT_FALSE(selection.allowed());
  EXPECT_FALSE(drag(QPoint(0, 0), QPoint(100, 100)));
  selection.restart();
  EXPECT_EQ(drag(QPoint(0, 0), QPoint(100, 100)), QRect(0, 0, 200, 200));
}

TEST_F(ScanSelectionTest, KeepsTheBandWithinTheDisplayedScan) {
  selection.setDisplay(QRect(0, 0, 245, 200), QSize(245, 200));
  selection.mouseDown(QPoint(300, -20));
  selection.mouseMove(QPoint(100, 400), true);
  EXPECT_EQ(selection.band(), QRect(100, 0, 145, 200));
  EXPECT_EQ(selection.mouseUp(), QRect(100, 0, 145, 200));
}

TEST_F(ScanSelectionTest, OnlyALeftDragMovesTheBandAndAnEmptyAreaTakesNothing) {
  selection.mouseDown(QPoint(10, 10));
  selection.mouseMove(QPoint(80, 80), false);
  EXPECT_FALSE(selection.band());
  // A plain click reaches back to the last point dragged to: none yet, so
  // the band would start at the top-left corner.
  EXPECT_EQ(selection.mouseUp(), QRect(0, 0, 20, 20));

  selection.restart();
  EXPECT_FALSE(drag(QPoint(30, 30), QPoint(30, 90)));  // no width
  EXPECT_TRUE(selection.allowed());
}

TEST_F(ScanSelectionTest, RoundsHalvesToEven) {
  // 3 scan pixels over 2 display pixels: 1.5 per display pixel.
  selection.setDisplay(QRect(0, 0, 2, 2), QSize(3, 3));
  EXPECT_EQ(selection.toImagePixels(QRect(1, 1, 1, 1)), QRect(2, 2, 1, 1));  // 1.5 -> 2, width 1.5 -> 2, clipped
  selection.setDisplay(QRect(0, 0, 4, 4), QSize(10, 10));
  EXPECT_EQ(selection.toImagePixels(QRect(1, 1, 1, 1)), QRect(2, 2, 2, 2));  // 2.5 -> 2
  EXPECT_EQ(selection.toImagePixels(QRect(3, 3, 1, 1)), QRect(8, 8, 2, 2));  // 7.5 -> 8
}

}  // namespace
}  // namespace gw
