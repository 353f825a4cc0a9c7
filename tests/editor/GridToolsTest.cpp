// The grid mapping and each tool on small known pictures.

#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/GridGeometry.h"
#include "editor/Rasteriser.h"

namespace gw::editor::test {
namespace {

using Pixels = std::vector<QString>;

// Cells are ten units wide. 9.5 rounds to 10 and falls in cell 1, while 14.5 rounds to the even 14
// and 15.5 to 16, both in cell 1 as well. Truncation goes towards zero, so everything from -9.4 to
// 9.4 shares cell 0, and positions just outside the grid still count as its first row or column.
TEST(GridGeometry, MouseUnitsFallInCellsByRoundingHalfEvenThenTruncating) {
  const struct {
    double unit;
    int cell;
  } cases[] = {{0, 0},  {9.4, 0},  {-9.4, 0},   {9.5, 1},    {-9.5, -1}, {14.5, 1}, {15.5, 1}, {19.6, 2},
               {-5, 0}, {-10, -1}, {-14.5, -1}, {-15.5, -1}, {-20, -2},  {319, 31}, {320, 32}};
  for (const auto& c : cases) EXPECT_EQ(cellOf(c.unit), c.cell) << c.unit;
  // The centre of cell -1 maps back to pixel 0, that of cell -2 to -1.
  EXPECT_EQ(pixelOfUnit(cellCentre(QPoint(-1, 3))), QPoint(0, 3));
  // A centre is ten times the cell number plus 5. Cell -1 gives -5, which truncates to pixel 0,
  // and cell -2 gives -15, which truncates to -1.
  EXPECT_EQ(pixelOfUnit(cellCentre(QPoint(-2, 3))), QPoint(-1, 3));
}

TEST(Rasteriser, EllipsesAreInscribedInTheirBox) {
  for (const bool filled : {false, true}) {
    const std::vector<QPoint> pixels = ellipsePixels({2, 3}, {12, 9}, filled);
    ASSERT_FALSE(pixels.empty());
    int left = 99, right = -99, top = 99, bottom = -99;
    for (const QPoint p : pixels) {
      left = std::min(left, p.x());
      right = std::max(right, p.x());
      top = std::min(top, p.y());
      bottom = std::max(bottom, p.y());
    }
    // A QRect built from two points includes both, so this one is 11 by 7 pixels and the ellipse
    // must touch each side exactly.
    EXPECT_EQ(QRect(QPoint(left, top), QPoint(right, bottom)), QRect(QPoint(2, 3), QPoint(12, 9)));
    // The corners of the box lie outside the ellipse.
    for (const QPoint corner : {QPoint(2, 3), QPoint(12, 3), QPoint(2, 9), QPoint(12, 9)})
      EXPECT_EQ(std::count(pixels.begin(), pixels.end(), corner), 0);
  }
  EXPECT_LT(ellipsePixels({2, 3}, {12, 9}, false).size(), ellipsePixels({2, 3}, {12, 9}, true).size());
}

TEST(Rasteriser, EllipsesReachAllFourSidesOfTheirBox) {
  // Flat and thin boxes too: two rows or columns over a long side.
  const QRect boxes[] = {QRect(QPoint(0, 0), QPoint(10, 1)), QRect(QPoint(4, 2), QPoint(5, 20)),
                         QRect(QPoint(0, 3), QPoint(31, 6)), QRect(QPoint(1, 1), QPoint(4, 4)),
                         QRect(QPoint(0, 0), QPoint(31, 31))};
  for (const QRect& box : boxes) {
    for (const bool filled : {false, true}) {
      // A default QRect is null, and uniting it with another gives the other, so the first pixel
      // sets the start and no seed corner can widen the result.
      QRect reached;
      for (const QPoint p : ellipsePixels(box.topLeft(), box.bottomRight(), filled))
        reached = reached.united(QRect(p, QSize(1, 1)));
      // Equality works both ways: a side not reached makes the rectangle smaller, a pixel outside
      // makes it larger. The first box, from (0,0) to (10,1), has to come out as 11x2.
      EXPECT_EQ(reached, box) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height()
                              << (filled ? " filled" : "");
    }
  }
}

TEST(GridTools, ClicksAndDragsPaintTheExpectedPixels) {
  // Expected pixels are listed row by row from the top, left to right within a row, because the
  // comparison below depends on order. A circle within one row still paints that row, while one
  // within a single column, or a mere click, paints nothing. Drags leaving the grid keep only the
  // pixels on it: a line from column 2 to cell -1 ends at column 0.
  const struct {
    const char* name;
    DrawingTool tool;
    QPointF from;
    QPointF to;
    Pixels painted;
  } cases[] = {
      {"line click", DrawingTool::Line, unitOfCell(4, 6), unitOfCell(4, 6), {"4,6"}},
      {"box click", DrawingTool::BoxOutline, unitOfCell(4, 6), unitOfCell(4, 6), {"4,6"}},
      {"filled box click", DrawingTool::BoxFill, unitOfCell(4, 6), unitOfCell(4, 6), {"4,6"}},
      {"circle click", DrawingTool::CircleOutline, unitOfCell(4, 6), unitOfCell(4, 6), {}},
      {"circle in one column", DrawingTool::CircleFill, unitOfCell(4, 2), unitOfCell(4, 9), {}},
      {"circle in one row",
       DrawingTool::CircleOutline,
       unitOfCell(2, 5),
       unitOfCell(5, 5),
       {"2,5", "3,5", "4,5", "5,5"}},
      {"line with both ends", DrawingTool::Line, unitOfCell(1, 1), unitOfCell(4, 1), {"1,1", "2,1", "3,1", "4,1"}},
      {"line one cell beyond the left edge",
       DrawingTool::Line,
       unitOfCell(2, 7),
       unitOfCell(-1, 7),
       {"0,7", "1,7", "2,7"}},
      {"line two cells beyond the top edge", DrawingTool::Line, unitOfCell(3, 1), unitOfCell(3, -2), {"3,0", "3,1"}},
      {"box from (5,5) to (2,9)",
       DrawingTool::BoxOutline,
       unitOfCell(5, 5),
       unitOfCell(2, 9),
       {"2,5", "3,5", "4,5", "5,5", "2,6", "5,6", "2,7", "5,7", "2,8", "5,8", "2,9", "3,9", "4,9", "5,9"}},
      {"freehand dabs only where the mouse was",
       DrawingTool::Freehand,
       unitOfCell(1, 1),
       unitOfCell(6, 1),
       {"1,1", "6,1"}},
  };
  for (const auto& c : cases) {
    ToolBench bench;
    bench.setLeftBrush(kRed);
    bench.start(IconPlanes::blank());
    bench.drag(c.tool, c.from, c.to);
    // Mask and colours are checked separately: the opaque pixels must be the painted ones, and so
    // must those whose colour differs from the black of a blank image. Writing one plane without
    // the other would fail here.
    EXPECT_EQ(opaquePixels(bench.document.editingIcon()), c.painted) << c.name;
    EXPECT_EQ(pixelsNot(bench.document.editingIcon().color, 0xFF000000), c.painted) << c.name;
    EXPECT_FALSE(bench.tools.preview().has_value()) << c.name;
  }
}

TEST(GridTools, ABoxIsRedrawnOverExactlyItsCells) {
  ToolBench bench;
  bench.setLeftBrush(kRed);
  bench.start(IconPlanes::blank());
  // Paint the grid dirty where the box will not be redrawn, to see what the
  // redraw touches.
  bench.canvas.fillCell(10, 10, kBlue);
  // Cell (6,5) borders the box on the right, so a redraw one column too wide would wipe its blue.
  // The fills touch the canvas and not the document, so a redraw from the image removes them.
  bench.canvas.fillCell(6, 5, kBlue);
  bench.drag(DrawingTool::BoxFill, unitOfCell(5, 5), unitOfCell(2, 9));
  EXPECT_EQ(bench.canvas.unitColor(25, 55), kRed);
  EXPECT_EQ(bench.canvas.unitColor(54, 94), kRed);
  EXPECT_EQ(bench.canvas.unitColor(65, 55), kBlue);    // cell (6,5) not redrawn
  EXPECT_EQ(bench.canvas.unitColor(105, 105), kBlue);  // cell (10,10) not redrawn
}

TEST(GridTools, ThePreviewFollowsTheDragAndLeavesNothingBehind) {
  ToolBench bench;
  bench.start(IconPlanes::blank());
  const QImage before = bench.canvas.image();
  bench.tools.setTool(DrawingTool::CircleOutline);
  bench.tools.mouseDown(MouseButton::Left, unitOfCell(2, 2));
  bench.tools.mouseMove(Qt::LeftButton, unitOfCell(8, 6));
  ASSERT_TRUE(bench.tools.preview());
  EXPECT_EQ(bench.tools.preview()->anchor, QPoint(25, 25));
  EXPECT_EQ(bench.tools.preview()->end, QPoint(85, 65));
  EXPECT_EQ(bench.tools.preview()->ellipse, QRectF(25, 25, 60, 40));
  EXPECT_EQ(bench.canvas.image(), before);  // the band is an overlay
  bench.tools.mouseUp(MouseButton::Left, unitOfCell(8, 6));
  EXPECT_FALSE(bench.tools.preview());
}

// While the button is down, the dab shows in the brush colour although the pixel is going to be
// transparent. After the release the white window shows through the cell that was blue.
TEST(GridTools, FreehandInTransparentModeShowsTheBrushUntilTheMouseIsReleased) {
  ToolBench bench;
  bench.setLeftBrush(kRed);
  bench.palette.setTransparentMode(true);
  bench.start(planesWith({{{3, 3}, kBlue}}));
  bench.tools.setTool(DrawingTool::Freehand);
  bench.tools.mouseDown(MouseButton::Left, unitOfCell(3, 3));
  EXPECT_EQ(bench.canvas.unitColor(35, 35), kRed);
  bench.tools.mouseUp(MouseButton::Left, unitOfCell(3, 3));
  EXPECT_EQ(bench.canvas.unitColor(35, 35), 0xFFFFFFFFu);
  EXPECT_TRUE(opaquePixels(bench.document.editingIcon()).empty());
}

TEST(GridTools, FloodFillChangesOnlyPixelsOfTheSeedsTransparency) {
  // An opaque white pixel (the window colour) at (2,0) inside a transparent
  // region, and a blue wall at x = 4 in rows 0 to 2 the region runs round.
  const IconPlanes start = planesWith({{{2, 0}, 0xFFFFFFFF}, {{4, 0}, kBlue}, {{4, 1}, kBlue}, {{4, 2}, kBlue}});
  struct Pixel {
    QRgb color;
    bool transparent;
  };
  // A blank pixel is black in the colour plane and white in the mask. Painting in transparent mode
  // produces the same pair, so this value also describes an erased pixel.
  const Pixel untouched{0xFF000000, true};
  const Pixel white{0xFFFFFFFF, false};
  const Pixel red{kRed, false};
  // Opaque white and transparent pixels look alike on the grid, so the mask has to separate the
  // regions. In transparent mode a brush equal to the seed's colour leaves the opaque seed as it
  // is. A release at -9 truncates to cell 0 and fills from (0,0); one at -400 is cell -40 and
  // fills nothing.
  const struct {
    const char* name;
    bool transparentMode;
    QPointF seed;
    QRgb brush;
    Pixel at00;  // a transparent pixel of the region
    Pixel at20;  // the opaque white pixel
  } cases[] = {
      {"opaque, seeded on a transparent pixel", false, unitOfCell(0, 0), kRed, red, white},
      {"opaque, seeded on the opaque white pixel", false, unitOfCell(2, 0), kRed, untouched, red},
      {"transparent, seeded on the opaque white pixel", true, unitOfCell(2, 0), kRed, untouched, untouched},
      {"transparent, brush of the seed's colour", true, unitOfCell(2, 0), 0xFFFFFFFF, untouched, white},
      {"released just left of the grid", false, QPointF(-9, 5), kRed, red, white},
      {"released far outside the grid", false, QPointF(-400, 5), kRed, untouched, white},
  };
  for (const auto& c : cases) {
    ToolBench bench;
    bench.setLeftBrush(c.brush);
    bench.palette.setTransparentMode(c.transparentMode);
    bench.start(start);
    bench.drag(DrawingTool::FloodFill, c.seed, c.seed);
    const IconPlanes& icon = bench.document.editingIcon();
    EXPECT_EQ(icon.color.pixel(0, 0), c.at00.color) << c.name;
    EXPECT_EQ(icon.maskIsWhite(0, 0), c.at00.transparent) << c.name;
    EXPECT_EQ(icon.color.pixel(31, 31), c.at00.color) << c.name;  // the region runs round the wall
    EXPECT_EQ(icon.color.pixel(2, 0), c.at20.color) << c.name;
    EXPECT_EQ(icon.maskIsWhite(2, 0), c.at20.transparent) << c.name;
    EXPECT_EQ(icon.color.pixel(4, 0), kBlue) << c.name;
  }
}

TEST(GridTools, TheProbePicksWhatTheGridShows) {
  const QRgb grey = 0xFF808080;
  // The probe reads the canvas at the exact unit, not the pixel of the cell. On the line, 0x00FF00
  // AND 0x808080 gives 0x008000. At -3, which the flood fill would count as cell 0, there is
  // nothing to read and the brush stays red.
  const struct {
    const char* name;
    bool gridOn;
    QPointF at;
    QRgb picked;
  } cases[] = {
      {"inside a cell", true, QPointF(15, 15), kGreen},
      {"on a grid line", true, QPointF(10, 15), 0xFF008000},  // green AND grey
      {"on a transparent pixel", true, QPointF(35, 35), 0xFFFFFFFF},
      {"grid off, on the line's place", false, QPointF(10, 15), kGreen},
      {"outside the grid", true, QPointF(-3, 15), kRed},
  };
  for (const auto& c : cases) {
    ToolBench bench;
    bench.canvas.setGridOn(c.gridOn);
    bench.canvas.setGridColor(grey);
    bench.canvas.drawPattern();
    bench.setLeftBrush(kRed);
    bench.palette.setBrush(MouseButton::Right, kBlue);
    bench.start(planesWith({{{1, 1}, kGreen}}));
    bench.drag(DrawingTool::ColorProbe, c.at, c.at);
    EXPECT_EQ(bench.palette.brush(MouseButton::Left), c.picked) << c.name;
    EXPECT_EQ(bench.palette.brush(MouseButton::Right), kBlue) << c.name;
  }
}

TEST(GridTools, EveryMouseDownReplacesTheSnapshotButOnlyLeftAndRightPaint) {
  ToolBench bench;
  bench.setLeftBrush(kRed);
  bench.start(IconPlanes::blank());
  int touched = 0;
  QObject::connect(&bench.tools, &GridTools::imageTouched, [&] { ++touched; });
  bench.drag(DrawingTool::Freehand, unitOfCell(1, 1), unitOfCell(1, 1));
  EXPECT_EQ(touched, 1);
  bench.tools.mouseDown(MouseButton::Middle, unitOfCell(2, 2));
  bench.tools.mouseUp(MouseButton::Middle, unitOfCell(2, 2));
  EXPECT_EQ(touched, 1);
  // The middle press copied the image with the red dab into the snapshot. After the left press
  // alone, the snapshot would still hold the blank image.
  EXPECT_EQ(bench.document.snapshot(), bench.document.editingIcon());
  EXPECT_EQ(opaquePixels(bench.document.editingIcon()), Pixels{"1,1"});
}

TEST(GridTools, EachButtonPaintsItsBrushAsTheDisplayShowsIt) {
  const struct {
    int depth;
    MouseButton button;
    QRgb painted;
  } cases[] = {{24, MouseButton::Left, qRgb(200, 10, 10)},
               {24, MouseButton::Right, qRgb(10, 10, 200)},
               {8, MouseButton::Left, qRgb(204, 0, 0)},
               {8, MouseButton::Right, qRgb(0, 0, 204)}};
  for (const auto& c : cases) {
    ToolBench bench;
    // The depth is fixed at construction, so a second set of tools works on the bench's document,
    // palette and canvas while the bench's own stays idle.
    GridTools tools(bench.document, bench.palette, bench.canvas, c.depth);
    bench.palette.setBrush(MouseButton::Left, qRgb(200, 10, 10));
    bench.palette.setBrush(MouseButton::Right, qRgb(10, 10, 200));
    bench.start(IconPlanes::blank());
    tools.mouseDown(c.button, unitOfCell(2, 2));
    // At depth 8 the brush moves to a colour of the display, 200 to 204 and 10 to 0; at depth 24
    // it passes unchanged. The same converted colour must be on the canvas after the press and in
    // the image after the release.
    EXPECT_EQ(bench.canvas.unitColor(25, 25), c.painted) << c.depth;
    tools.mouseUp(c.button, unitOfCell(2, 2));
    EXPECT_EQ(bench.document.editingIcon().color.pixel(2, 2), c.painted) << c.depth;
  }
}

TEST(GridTools, CoordinateLabelsCountFromOne) {
  ToolBench bench;
  QPoint shown;
  QObject::connect(&bench.tools, &GridTools::coordinatesChanged, [&](int x, int y) { shown = {x, y}; });
  // A label is the cell plus one and isn't clamped: 319 is cell 31 and shows 32, -12 truncates to
  // cell -1 and shows 0, and 330 is cell 33 and shows 34.
  const struct {
    QPointF at;
    QPoint label;
  } cases[] = {{{0, 0}, {1, 1}}, {{319, 319}, {32, 32}}, {{-12, 330}, {0, 34}}};
  for (const auto& c : cases) {
    bench.tools.mouseMove(Qt::NoButton, c.at);
    EXPECT_EQ(shown, c.label);
  }
}

}  // namespace
}  // namespace gw::editor::test
