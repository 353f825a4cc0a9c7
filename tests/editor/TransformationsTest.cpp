// Flips, rotations and shifts of both planes, and Undo after them.

#include <gtest/gtest.h>

#include <functional>

#include "EditorTestSupport.h"
#include "editor/Transformations.h"

namespace gw::editor::test {
namespace {

// A picture that shows any wrong turn: three opaque corners of their own
// colours, one transparent corner, and an inverting pixel.
IconPlanes markedPlanes() {
  IconPlanes planes = planesWith({{{0, 0}, kRed}, {{31, 0}, kGreen}, {{0, 31}, kBlue}, {{5, 9}, 0xFF123456}});
  planes.paint(7, 3, 0xFF00FFFF, 0xFFFFFFFF);  // white mask, colour: inverts
  return planes;
}

EditorDocument documentWith(const IconPlanes& planes) {
  EditorDocument document(0xFFFFFFFF);
  document.adopt(planes);
  return document;
}

TEST(Transformations, RoundTripsGiveTheImageBack) {
  using Step = std::function<void(EditorDocument&)>;
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"two horizontal flips", {flipHorizontal, flipHorizontal}},
      {"two vertical flips", {flipVertical, flipVertical}},
      {"four turns by 90",
       {[](EditorDocument& d) { rotateImage(d, 90); }, [](EditorDocument& d) { rotateImage(d, 90); },
        [](EditorDocument& d) { rotateImage(d, 90); }, [](EditorDocument& d) { rotateImage(d, 90); }}},
      {"90 then -90", {[](EditorDocument& d) { rotateImage(d, 90); }, [](EditorDocument& d) { rotateImage(d, -90); }}},
      {"270 then 90", {[](EditorDocument& d) { rotateImage(d, 270); }, [](EditorDocument& d) { rotateImage(d, 90); }}},
      {"by 0", {[](EditorDocument& d) { rotateImage(d, 0); }}},
  };
  for (const auto& c : cases) {
    EditorDocument document = documentWith(markedPlanes());
    const IconPlanes before = document.editingIcon();
    for (const Step& step : c.steps) step(document);
    EXPECT_EQ(document.editingIcon(), before) << c.name;
  }
}

TEST(Transformations, QuarterTurnsAndFlipsMovePixelsWhereExpected) {
  const struct {
    const char* name;
    std::function<void(EditorDocument&)> apply;
    QPoint redAt;  // where the red top-left pixel goes
  } cases[] = {
      {"rotate 90", [](EditorDocument& d) { rotateImage(d, 90); }, {31, 0}},
      {"rotate -90", [](EditorDocument& d) { rotateImage(d, -90); }, {0, 31}},
      {"rotate 180", [](EditorDocument& d) { rotateImage(d, 180); }, {31, 31}},
      {"rotate 270", [](EditorDocument& d) { rotateImage(d, 270); }, {0, 31}},
      {"horizontal flip", flipHorizontal, {31, 0}},
      {"vertical flip", flipVertical, {0, 31}},
  };
  for (const auto& c : cases) {
    EditorDocument document = documentWith(markedPlanes());
    c.apply(document);
    EXPECT_EQ(document.editingIcon().color.pixel(c.redAt), kRed) << c.name;
    EXPECT_FALSE(document.editingIcon().maskIsWhite(c.redAt.x(), c.redAt.y())) << c.name;
  }
}

TEST(Transformations, HalfTurnIsBothFlips) {
  EditorDocument turned = documentWith(markedPlanes());
  rotateImage(turned, 180);
  EditorDocument flipped = documentWith(markedPlanes());
  flipHorizontal(flipped);
  flipVertical(flipped);
  EXPECT_EQ(turned.editingIcon(), flipped.editingIcon());
}

TEST(Transformations, AnyAngleEnlargesTheCanvasAndKeepsTheTopLeft) {
  EditorDocument document = documentWith(planesWith({{{16, 16}, kRed}}));
  rotateImage(document, -45);
  const IconPlanes& icon = document.editingIcon();
  // The corner uncovered by the turn is white in both planes (inverting,
  // shown black on the white preview).
  EXPECT_EQ(icon.color.pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_TRUE(icon.maskIsWhite(0, 0));
  EXPECT_EQ(document.preview().pixel(0, 0), 0xFF000000u);
  // The picture moved down and to the right: the centre pixel is no longer
  // at (16, 16).
  EXPECT_NE(icon.color.pixel(16, 16), kRed);
}

TEST(Transformations, ShiftsLeaveTheOpenedLineAtTheWindowColourInBothPlanes) {
  const struct {
    ShiftDirection direction;
    QPoint redAt;       // where the red pixel at (0, 5) goes
    QPoint openedCell;  // a pixel of the line that opens up
  } cases[] = {
      {ShiftDirection::Left, {-1, 5}, {31, 5}},
      {ShiftDirection::Right, {1, 5}, {0, 5}},
      {ShiftDirection::Up, {0, 4}, {0, 31}},
      {ShiftDirection::Down, {0, 6}, {0, 0}},
  };
  for (const auto& c : cases) {
    EditorDocument document =
        documentWith(planesWith({{{0, 5}, kRed}, {{31, 5}, kBlue}, {{0, 31}, kGreen}, {{0, 0}, kGreen}}));
    shiftImage(document, c.direction);
    const IconPlanes& icon = document.editingIcon();
    if (IconPlanes::inside(c.redAt.x(), c.redAt.y()))
      EXPECT_EQ(icon.color.pixel(c.redAt), kRed);
    else
      EXPECT_EQ(pixelsNot(icon.color, kRed).size(), 1024u);  // pushed over the edge: gone
    // White colour and white mask: a pixel that inverts what lies under
    // the icon, black on the white preview.
    EXPECT_EQ(icon.color.pixel(c.openedCell), 0xFFFFFFFFu);
    EXPECT_TRUE(icon.maskIsWhite(c.openedCell.x(), c.openedCell.y()));
    EXPECT_EQ(document.preview().pixel(c.openedCell), 0xFF000000u);
  }
}

TEST(Transformations, AShiftOnAnotherWindowColourOpensALineOfThatColour) {
  EditorDocument document(0xFFC0C0C0);
  document.adopt(planesWith({{{0, 5}, kRed}}));
  shiftImage(document, ShiftDirection::Left);
  const IconPlanes& icon = document.editingIcon();
  EXPECT_EQ(icon.color.pixel(31, 7), 0xFFC0C0C0u);
  EXPECT_FALSE(icon.maskIsWhite(31, 7));  // a grey mask reads as opaque
  EXPECT_EQ(document.preview().pixel(31, 7), 0xFFC0C0C0u);
}

TEST(Transformations, RotationAnswersAreRead) {
  const struct {
    const char* answer;
    std::optional<int> angle;
  } cases[] = {{"", std::nullopt}, {"90", 90},   {"  -45", -45}, {"12.5", 12}, {"13.5", 14},
               {"abc", 0},         {"327", 327}, {"400", 40},    {"-720", 0},  {"99999", 279}};
  for (const auto& c : cases) EXPECT_EQ(rotationAngleOf(QString::fromLatin1(c.answer)), c.angle) << c.answer;
}

TEST(Transformations, UndoAfterAStrokeAndAFlipRemovesBoth) {
  ToolBench bench;
  bench.setLeftBrush(kRed);
  bench.start(planesWith({{{2, 2}, kBlue}}));
  const IconPlanes opened = bench.document.editingIcon();
  bench.drag(DrawingTool::Freehand, unitOfCell(9, 9), unitOfCell(9, 9));
  flipHorizontal(bench.document);
  ASSERT_NE(bench.document.editingIcon(), opened);
  bench.document.undo();
  EXPECT_EQ(bench.document.editingIcon(), opened);
  bench.document.undo();  // a second Undo changes nothing
  EXPECT_EQ(bench.document.editingIcon(), opened);
}

}  // namespace
}  // namespace gw::editor::test
