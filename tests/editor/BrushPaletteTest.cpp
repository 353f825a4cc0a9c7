// Palette clicks and redefinitions, brush pens, and their settings.

#include <gtest/gtest.h>

#include "editor/BrushPalette.h"
#include "editor/ColorValue.h"
#include "editor/NearestColor.h"
#include "settings/Settings.h"
#include "settings/SharedValues.h"

namespace gw::editor {
namespace {

// These two helpers read the settings store and not the palette object, so they show what was
// really saved.
QString stored(const settings::Setting& setting) { return settings::read(setting); }
// Setting names count boxes from 1 while the palette counts from 0: box 35 is stored under name
// 36.
QString storedBox(int n) { return ReadSetting(settings::section::ColorPalette, settings::colorBoxName(n)); }

// Expects black because nothing is stored yet, so it depends on starting with empty settings.
TEST(BrushPalette, AFreshInstallationIsBlackAndOpaque) {
  SharedValues values;
  BrushPalette palette(values);
  palette.load();
  for (int b = 0; b < kPaletteBoxes; ++b) EXPECT_EQ(palette.box(b), kBlack);
  EXPECT_EQ(palette.brush(MouseButton::Left), kBlack);
  EXPECT_EQ(palette.brush(MouseButton::Right), kBlack);
  EXPECT_FALSE(palette.transparentMode());
}

TEST(BrushPalette, ClicksSelectBoxesByColumnAndRow) {
  // Boxes are 20 units square, 16 to a column, numbered down the columns. (25, 45) is column 1,
  // row 2: 16 + 2 = 18. The pair 19.4 and 19.5 shows rounding before the division: 19 stays in
  // column 0, 20 is column 1. Past the right or lower edge there is no box, but slightly negative
  // positions still give box 0.
  const struct {
    double x, y;
    std::optional<int> box;
  } cases[] = {{0, 0, 0},    {25, 45, 18}, {19.4, 0, 0},  {19.5, 0, 16},   {45, 319, 47},
               {59, 10, 32}, {60, 10, {}}, {10, 320, {}}, {10, 309.5, 15}, {-5, -5, 0}};
  for (const auto& c : cases) EXPECT_EQ(BrushPalette::boxAt(c.x, c.y), c.box) << c.x << "," << c.y;
}

TEST(BrushPalette, ALeftClickMakesTheBoxTheLeftBrushAndStoresBothBrushes) {
  // Stored colours keep red in the lowest byte, the reverse of QRgb: 0x00FF00 is green either way,
  // but 0x0000FF, used for the right brush, is red.
  WriteSetting(settings::section::ColorPalette, settings::colorBoxName(19), QString::number(0x00FF00));
  settings::write(settings::RightMouseColor, qint64(0x0000FF));
  SharedValues values;
  BrushPalette palette(values);
  palette.load();
  ASSERT_TRUE(palette.mouseDown(MouseButton::Left, 25, 45));
  EXPECT_EQ(values.editorLastPaletteBox, 18);
  EXPECT_EQ(values.editorLastPaletteButton, MouseButton::Left);
  EXPECT_EQ(palette.brush(MouseButton::Left), qRgb(0, 255, 0));
  EXPECT_EQ(stored(settings::LeftMouseColor), QStringLiteral("65280"));
  EXPECT_EQ(stored(settings::RightMouseColor), QStringLiteral("255"));
  // x = 60 lies just right of the three columns, so the click is refused and the last box stays as
  // it was.
  EXPECT_FALSE(palette.mouseDown(MouseButton::Left, 60, 45));
  EXPECT_EQ(values.editorLastPaletteBox, 18);
}

TEST(BrushPalette, RedefiningFollowsTheLastClicksButton) {
  const struct {
    MouseButton button;
    bool leftChanges;
    bool rightChanges;
  } cases[] = {
      {MouseButton::Left, true, false}, {MouseButton::Right, false, true}, {MouseButton::Middle, false, false}};
  // Settings outlive each pass of the loop, so a brush may still hold the previous pass's colour.
  // A new blue value every time keeps that old colour from being mistaken for the chosen one.
  int blue = 30;
  for (const auto& c : cases) {
    const QRgb chosen = qRgb(10, 20, ++blue);
    SharedValues values;
    BrushPalette palette(values);
    palette.load();
    palette.mouseDown(c.button, 45, 65);  // box 35
    palette.redefineLastBox(chosen);
    EXPECT_EQ(palette.box(35), chosen);
    // Red + green * 256 + blue * 65536; the first pass stores 10 + 5120 + 31 * 65536 = 2036746.
    EXPECT_EQ(storedBox(36), QString::number(10 + 20 * 256 + blue * 65536));
    EXPECT_EQ(palette.brush(MouseButton::Left) == chosen, c.leftChanges);
    EXPECT_EQ(palette.brush(MouseButton::Right) == chosen, c.rightChanges);
    // Another opening of the editor finds the palette as it was left.
    BrushPalette reopened(values);
    reopened.load();
    EXPECT_EQ(reopened.box(35), chosen);
  }
}

TEST(BrushPalette, PensFollowTheModeAndTheDisplay) {
  SharedValues values;
  BrushPalette palette(values);
  palette.setBrush(MouseButton::Left, qRgb(200, 10, 10));
  Pens pens = palette.pensFor(MouseButton::Left, 24);
  EXPECT_EQ(pens.grid, qRgb(200, 10, 10));
  EXPECT_EQ(pens.color, qRgb(200, 10, 10));
  EXPECT_EQ(pens.mask, kBlack);
  palette.setTransparentMode(true);
  EXPECT_EQ(stored(settings::Transparent), QStringLiteral("-1"));
  pens = palette.pensFor(MouseButton::Left, 24);
  EXPECT_EQ(pens.grid, qRgb(200, 10, 10));
  // A transparent icon pixel is black in the colour plane and white in the mask. The grid pen
  // keeps the brush colour in this mode.
  EXPECT_EQ(pens.color, kBlack);
  EXPECT_EQ(pens.mask, kWhite);
  // On a 256-colour display the grid shows, and the tools paint, the
  // nearest colour the display has.
  palette.setTransparentMode(false);
  pens = palette.pensFor(MouseButton::Left, 8);
  // The nearest colour moves 200 to 204 and 10 to 0, while a depth of 16 leaves the colour
  // unchanged.
  EXPECT_EQ(pens.grid, qRgb(204, 0, 0));
  EXPECT_EQ(pens.color, pens.grid);
  EXPECT_EQ(nearestDisplayColor(qRgb(200, 10, 10), 16), qRgb(200, 10, 10));
}

TEST(BrushPalette, ThePictureHasItsBoxesAndSeparatingLines) {
  // Names 1 and 17 are boxes 0 and 16, the tops of the first two columns.
  WriteSetting(settings::section::ColorPalette, settings::colorBoxName(1), QString::number(0xFFFFFF));
  WriteSetting(settings::section::ColorPalette, settings::colorBoxName(17), QString::number(0x0000FF));
  SharedValues values;
  BrushPalette palette(values);
  palette.load();
  const QImage picture = palette.picture();
  EXPECT_EQ(picture.size(), QSize(60, 320));
  EXPECT_EQ(picture.pixel(5, 5), kWhite);            // box 0
  EXPECT_EQ(picture.pixel(25, 5), qRgb(255, 0, 0));  // box 16
  EXPECT_EQ(picture.pixel(20, 5), kBlack);           // the first vertical line
  EXPECT_EQ(picture.pixel(5, 20), kBlack);           // a row line of the first column
}

}  // namespace
}  // namespace gw::editor
