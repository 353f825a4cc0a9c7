// The editor window: opening, the grid under real mouse events, the
// palette, tips and status line, grid menu, closing.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "EditorTestSupport.h"
#include "editor/EditingGridView.h"
#include "editor/IconEditorWindow.h"
#include "editor/IconPreview.h"
#include "editor/PaletteView.h"
#include "editor/PictureButton.h"
#include "icons/IconFile.h"
#include "ScriptedPrompter.h"
#include "settings/Settings.h"

namespace gw::editor::test {
namespace {

// Each test gets a fresh set of shared values, so nothing chosen in one test carries over in them.
// The context is built from the prompter, desktop and values declared above it and has to stay
// below them, since members are initialised in order. A test sets up values and settings, then
// calls open(), acts on the window and reads the results back from the same objects.
class IconEditorWindowTest : public testing::Test {
 protected:
  // A fixed depth keeps exact colour comparisons independent of the machine's display. Tests that
  // open a file turn editNewImage off again before open().
  IconEditorWindowTest() {
    desktop.forceScreenDepth(24);
    values.editNewImage = true;
  }

  // The window takes up its file, colours and grid options as it opens, so values and settings
  // must be in place before this call.
  std::unique_ptr<IconEditorWindow> open() {
    auto window = std::make_unique<IconEditorWindow>(context);
    window->show();
    return window;
  }
  // Each call writes to the same path, so a later icon replaces an earlier one. The check is an
  // EXPECT because an ASSERT can't be used in a function that returns a value.
  QString iconFile(const IconPlanes& planes) {
    const QString path = folder.filePath(QStringLiteral("opened.ico"));
    EXPECT_TRUE(writeIcon4WithMask(planes.color, planes.mask, path).ok());
    return path;
  }
  static QPoint cell(int x, int y) { return {10 * x + 5, 10 * y + 5}; }

  QTemporaryDir folder;
  ScriptedPrompter prompter;
  Desktop desktop;
  SharedValues values;
  AppContext context{prompter, desktop, values};
};

TEST_F(IconEditorWindowTest, ANewImageOpensBlankAndUntitled) {
  auto window = open();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Image Editor"));
  EXPECT_EQ(window->document().editingIcon(), IconPlanes::blank());
  EXPECT_EQ(window->statusLine()->text(), QStringLiteral("untitled"));
  EXPECT_EQ(window->canvas().unitColor(100, 100), 0xFFFFFFFFu);
  EXPECT_FALSE(values.imageChanged);
  EXPECT_TRUE(window->toolbarButton(0)->latched());
}

TEST_F(IconEditorWindowTest, AnOpenedIconShowsItsNameAndDescription) {
  values.editNewImage = false;
  values.filterMode = FilterMode::IconsOnly;
  values.editFileName = iconFile(planesWith({{{0, 0}, kRed}}));
  auto window = open();
  // The size is that of a 16-colour icon: 6 + 16 bytes of file headers, 40 for the bitmap header,
  // 64 for the palette, 512 for the pixels at 4 bits each and 128 for the mask, together 766.
  EXPECT_EQ(window->statusLine()->text(), values.editFileName + QStringLiteral("  (32x32x16) 766 bytes"));
  EXPECT_EQ(window->canvas().unitColor(5, 5), kRed);
  EXPECT_FALSE(window->originalPreview()->picture().isNull());
}

TEST_F(IconEditorWindowTest, AnUnreadableIconOpensAsAnUntitledNewImage) {
  values.editNewImage = false;
  values.filterMode = FilterMode::IconsOnly;
  values.editFileName = folder.filePath(QStringLiteral("missing.ico"));
  auto window = open();
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_EQ(prompter.messages().front().icon, MessageIcon::Critical);
  EXPECT_EQ(window->statusLine()->text(), QStringLiteral("untitled"));
  EXPECT_EQ(window->document().editingIcon(), IconPlanes::blank());
}

TEST_F(IconEditorWindowTest, TheGridPaintsUnderRealMouseEvents) {
  // Colour settings keep red in the low byte, so 0x0000FF is red here, while as a QRgb it would be
  // blue.
  settings::write(settings::LeftMouseColor, qint64(0x0000FF));  // red
  auto window = open();
  QWidget* grid = window->grid();
  QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, cell(3, 4));
  QTest::mouseMove(grid, cell(7, 4));
  QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, cell(7, 4));
  // Freehand paints where events arrived and draws no line between them, so cells 4 to 6 of the
  // row stay blank. The labels below count from one, so cell (7,4) reads 8 and 5.
  EXPECT_EQ(opaquePixels(window->document().editingIcon()), (std::vector<QString>{"3,4", "7,4"}));
  EXPECT_TRUE(values.imageChanged);
  EXPECT_EQ(window->xLabel()->text(), QStringLiteral("8"));
  EXPECT_EQ(window->yLabel()->text(), QStringLiteral("5"));
  EXPECT_EQ(window->editingPreview()->picture().pixel(3, 4), kRed);

  // A box drag with the toolbar's box tool.
  QTest::mouseClick(window->toolbarButton(2), Qt::LeftButton);
  EXPECT_EQ(values.editorTool, DrawingTool::BoxOutline);
  EXPECT_EQ(settings::read(settings::ToolBarItem), QStringLiteral("2"));
  QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, cell(5, 5));
  QTest::mouseMove(grid, cell(2, 9));
  QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, cell(2, 9));
  EXPECT_EQ(window->document().editingIcon().color.pixel(2, 9), kRed);
  EXPECT_EQ(window->document().editingIcon().color.pixel(5, 5), kRed);
  // Cell (3,7) is inside the box from (2,5) to (5,9), and its white mask shows that the outline
  // tool left the interior transparent.
  EXPECT_TRUE(window->document().editingIcon().maskIsWhite(3, 7));
}

TEST_F(IconEditorWindowTest, ToolbarUndoWaitsForAChangeWhileTheMenuUndoAlwaysActs) {
  values.editNewImage = false;
  values.filterMode = FilterMode::IconsOnly;
  const IconPlanes opened = planesWith({{{0, 0}, kRed}});
  values.editFileName = iconFile(opened);
  auto window = open();
  // A middle click replaces the snapshot without changing the image.
  window->document().planes().paint(9, 9, kBlue, 0xFF000000);
  // Painting on the planes goes past the tools, so the window isn't told of a change; updateIcon()
  // carries the pixel into the editing icon. The toolbar's Undo finds no change to take back and
  // leaves the pixel, whereas the menu's restores the snapshot regardless.
  window->document().updateIcon();
  QTest::mouseClick(window->toolbarButton(int(ToolbarButton::Undo)), Qt::LeftButton);
  EXPECT_NE(window->document().editingIcon(), opened);
  window->menus().undo->trigger();
  EXPECT_EQ(window->document().editingIcon(), opened);
}

TEST_F(IconEditorWindowTest, PaletteClicksPickBrushes) {
  // Box names count from 1 and box indexes from 0, so the name for 19 belongs to box 18.
  WriteSetting(settings::section::ColorPalette, settings::colorBoxName(19), QString::number(0x00FF00));
  auto window = open();
  // Boxes are numbered down each column, 16 to a column: (25,45) falls in the second column and
  // third row, which gives 16 + 2 = 18.
  QTest::mouseClick(window->paletteView(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 45));
  EXPECT_EQ(values.editorLastPaletteBox, 18);
  EXPECT_EQ(window->brushBox(MouseButton::Left)->background(), QColor(0, 255, 0));
  EXPECT_EQ(settings::read(settings::LeftMouseColor), QStringLiteral("65280"));

  // A double-click redefines the box; cancelling the dialog changes nothing.
  prompter.cancel();
  // Replies are queued before the double-click because the dialog asks the prompter while the
  // event is being handled.
  QTest::mouseDClick(window->paletteView(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 45));
  EXPECT_EQ(window->brushes().box(18), qRgb(0, 255, 0));
  prompter.chooseColor(QColor(1, 2, 3));
  QTest::mouseDClick(window->paletteView(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 45));
  EXPECT_EQ(window->brushes().box(18), qRgb(1, 2, 3));
  EXPECT_EQ(window->brushBox(MouseButton::Left)->background(), QColor(1, 2, 3));
}

// The keyboard beside the mouse, through real key events: Tab reaches the
// tools, the arrows move along them, Space or Enter picks one; in the
// palette the arrows move a box that Space or Enter gives the left brush
// and Shift with it the right.
TEST_F(IconEditorWindowTest, TheKeyboardReachesTheToolsAndThePalette) {
  WriteSetting(settings::section::ColorPalette, settings::colorBoxName(2), QString::number(0x0000FF));
  WriteSetting(settings::section::ColorPalette, settings::colorBoxName(19), QString::number(0x00FF00));
  auto window = open();
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // The focused widget is looked up at each call, so a key goes to wherever the previous one moved
  // the focus.
  auto key = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
  };
  PictureButton* first = window->toolbarButton(0);
  first->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), first);
  const QImage unfocused = window->toolbarButton(3)->grab().toImage();
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  ASSERT_EQ(QApplication::focusWidget(), window->toolbarButton(3));
  EXPECT_NE(window->toolbarButton(3)->grab().toImage(), unfocused) << "the focus shows";
  key(Qt::Key_Space);
  EXPECT_EQ(window->tools().tool(), DrawingTool::BoxFill);
  EXPECT_TRUE(window->toolbarButton(3)->latched());
  key(Qt::Key_Left);
  key(Qt::Key_Return);
  EXPECT_EQ(window->tools().tool(), DrawingTool::BoxOutline);
  key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window->toolbarButton(3)) << "Tab goes on to the next button";

  window->paletteView()->setFocus(Qt::TabFocusReason);
  // The palette's keyboard box starts at 0. Down goes to box 1, the red one; Right then adds a
  // column of 16 to make 17, and Down makes 18.
  ASSERT_EQ(window->paletteView()->keyboardBox(), 0);
  key(Qt::Key_Down);
  key(Qt::Key_Space);
  EXPECT_EQ(values.editorLastPaletteBox, 1);
  EXPECT_EQ(window->brushBox(MouseButton::Left)->background(), QColor(255, 0, 0));
  key(Qt::Key_Right);
  key(Qt::Key_Down);
  key(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(values.editorLastPaletteBox, 18);
  EXPECT_EQ(values.editorLastPaletteButton, MouseButton::Right);
  EXPECT_EQ(window->brushBox(MouseButton::Right)->background(), QColor(0, 255, 0));
  EXPECT_EQ(window->brushBox(MouseButton::Left)->background(), QColor(255, 0, 0));
  EXPECT_EQ(settings::read(settings::RightMouseColor), QStringLiteral("65280"));
  // F2 redefines the box as a double-click does.
  prompter.chooseColor(QColor(1, 2, 3));
  key(Qt::Key_F2);
  EXPECT_EQ(window->brushes().box(18), qRgb(1, 2, 3));
  // The left brush takes the new colour, although box 18 was last given to the right brush and the
  // left one held box 1.
  EXPECT_EQ(window->brushBox(MouseButton::Left)->background(), QColor(1, 2, 3));
  // A click moves the keyboard's box too.
  QTest::mouseClick(window->paletteView(), Qt::LeftButton, Qt::NoModifier, QPoint(45, 5));
  // (45,5) is in the first row of the third column, so the box is 2 x 16 = 32.
  EXPECT_EQ(window->paletteView()->keyboardBox(), 32);
}

// The mouse sees the window as before: no focus frame until a key moves
// the keyboard.
TEST_F(IconEditorWindowTest, NoFocusFrameShowsBeforeTheKeyboardMoves) {
  auto window = open();
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QWidget* focused = QApplication::focusWidget();
  ASSERT_TRUE(focused);
  const QImage shown = focused->grab().toImage();
  focused->clearFocus();
  EXPECT_EQ(focused->grab().toImage(), shown);
}

TEST_F(IconEditorWindowTest, TheTransformationButtonsAnswerTheKeyboard) {
  auto window = open();
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  window->shiftButton(ShiftDirection::Up)->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // to the nearest button below
  EXPECT_NE(QApplication::focusWidget(), window->shiftButton(ShiftDirection::Up));
  EXPECT_TRUE(qobject_cast<PictureButton*>(QApplication::focusWidget()));
  window->shiftButton(ShiftDirection::Down)->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_TRUE(values.imageChanged);
  // Shifting down opens row 0, which is filled with white in the colour plane; row 1 holds the
  // black that a blank image has everywhere.
  EXPECT_EQ(window->document().editingIcon().color.pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(window->document().editingIcon().color.pixel(0, 1), 0xFF000000u);
}

TEST_F(IconEditorWindowTest, TipsShowOncePerWindowAndTheFileElsewhere) {
  values.toolTips = true;
  auto window = open();
  EXPECT_TRUE(window->tipTimer()->isActive());
  EXPECT_EQ(window->tipTimer()->interval(), 500);
  // The tick is called directly with the widget to describe, so the test needs no real pointer and
  // doesn't wait for the timer.
  window->tipTick(window->toolbarButton(6));
  EXPECT_EQ(window->statusLine()->text(), QStringLiteral("Flood fill"));
  EXPECT_EQ(window->statusLine()->palette().color(QPalette::WindowText), QColor(Qt::yellow));
  // The marker shows whether a second tick on the same button writes anything: a repeated tick has
  // to leave the line alone.
  window->statusLine()->setText(QStringLiteral("marker"));
  window->tipTick(window->toolbarButton(6));
  EXPECT_EQ(window->statusLine()->text(), QStringLiteral("marker"));  // not rewritten
  const struct {
    QWidget* widget;
    const char* tip;
  } cases[] = {{window->toolbarButton(8), "Undo last operation"},
               {window->toolbarButton(10), "Exit Editor"},
               {window->originalPreview(), "Restore original image"},
               {window->rotateLeftButton(), "Rotate image 90° counterclockwise"},
               {window->horizontalFlipButton(), "Flip image horizonally"},
               {window->shiftButton(ShiftDirection::Down), "Shift image down"},
               {window->paletteView(), "Select left & right brush color"}};
  for (const auto& c : cases) {
    window->tipTick(c.widget);
    EXPECT_EQ(window->statusLine()->text(), QString::fromUtf8(c.tip));
  }
  // The grid has no tip, so the line goes back to the file's name, and from yellow to green.
  window->tipTick(window->grid());
  EXPECT_EQ(window->statusLine()->text(), QStringLiteral("untitled"));
  EXPECT_EQ(window->statusLine()->palette().color(QPalette::WindowText), QColor(Qt::green));

  window->menus().showToolTips->trigger();
  EXPECT_FALSE(values.toolTips);
  EXPECT_FALSE(window->tipTimer()->isActive());
  EXPECT_EQ(settings::read(settings::ToolTips), QStringLiteral("0"));
}

TEST_F(IconEditorWindowTest, TheGridMenuStoresOnlyWhatIsShown) {
  auto window = open();
  ASSERT_FALSE(window->canvas().gridOn());
  // A style chosen while the grid is off is checked in the menu but not stored; it shows once
  // gridOn is triggered.
  window->menus().dottedGrid->trigger();
  EXPECT_TRUE(window->menus().dottedGrid->isChecked());
  EXPECT_FALSE(window->menus().lineGrid->isChecked());
  EXPECT_TRUE(settings::read(settings::GridType).isEmpty());
  window->menus().gridOn->trigger();
  EXPECT_EQ(settings::read(settings::GridOn), QStringLiteral("-1"));
  // A dot at the centre of every cell, black on the white of the blank icon.
  EXPECT_EQ(window->canvas().unitColor(15, 25), 0xFF000000u);
  // (15,25) is the centre of cell (1,2) and (10,20) its corner, where a line grid would have
  // drawn.
  EXPECT_EQ(window->canvas().unitColor(10, 20), 0xFFFFFFFFu);
  window->menus().lineGrid->trigger();
  EXPECT_EQ(settings::read(settings::GridType), QStringLiteral("1"));
  // x = 10 is the left edge of column 1, so the line covers it at any height in the cell, while
  // the dot at the centre has to be gone.
  EXPECT_EQ(window->canvas().unitColor(10, 23), 0xFF000000u);
  EXPECT_EQ(window->canvas().unitColor(15, 25), 0xFFFFFFFFu);
  prompter.chooseColor(QColor(0, 0, 255));
  window->menus().gridColor->trigger();
  // Pure blue is stored as 0xFF0000, with blue in the high byte, and drawn as 0xFF0000FF in Qt's
  // order.
  EXPECT_EQ(settings::read(settings::GridColor), QString::number(0xFF0000));
  EXPECT_EQ(window->canvas().unitColor(10, 23), 0xFF0000FFu);
}

TEST_F(IconEditorWindowTest, TheAnyAngleBoxAsksAndAnEmptyAnswerDoesNothing) {
  auto window = open();
  // An empty answer stops before any rotation, while text that is no number is taken as an angle
  // of 0 and goes through.
  prompter.type(QString());
  window->menus().rotateAny->trigger();
  EXPECT_EQ(prompter.lastCall().title, QStringLiteral("ROTATE IMAGE"));
  EXPECT_EQ(prompter.lastCall().text, QStringLiteral("Angle of rotation?\nEnter - for counterclockwise rotation"));
  EXPECT_EQ(prompter.lastCall().defaultText, QStringLiteral("90"));
  EXPECT_FALSE(values.imageChanged);
  prompter.type(QStringLiteral("word"));
  window->menus().rotateAny->trigger();
  EXPECT_TRUE(values.imageChanged);  // a turn by 0 still counts
  EXPECT_EQ(window->document().editingIcon(), IconPlanes::blank());
}

TEST_F(IconEditorWindowTest, TheToolbarSaveNamesTheFileInTheStatusLine) {
  auto window = open();
  QTest::mouseClick(window->grid(), Qt::LeftButton, Qt::NoModifier, cell(1, 1));
  const QString target = folder.filePath(QStringLiteral("saved.ico"));
  // Saving asks twice, for the file and then for the colour depth, and the replies are used in
  // this order. The 4 means 4 bits per pixel, which gives the 16 colours in the status line.
  prompter.chooseFile(target).type(QStringLiteral("4"));
  QTest::mouseClick(window->toolbarButton(int(ToolbarButton::Save)), Qt::LeftButton);
  EXPECT_EQ(window->statusLine()->text(), target + QStringLiteral("  (32x32x16) 766 bytes"));
  EXPECT_FALSE(values.imageChanged);
  EXPECT_FALSE(values.editNewImage);
  EXPECT_TRUE(values.albumNeedsRefresh);
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(prompter.messages().empty());  // nothing left to ask
}

TEST_F(IconEditorWindowTest, ACancelledSaveLeavesANewImageUntitled) {
  values.toolTips = true;
  auto window = open();
  QTest::mouseClick(window->grid(), Qt::LeftButton, Qt::NoModifier, cell(1, 1));
  // The tip overwrites the file name first, so that the tick on the grid has to write the name
  // anew after the cancelled save.
  window->tipTick(window->toolbarButton(int(ToolbarButton::Save)));
  prompter.cancel();
  QTest::mouseClick(window->toolbarButton(int(ToolbarButton::Save)), Qt::LeftButton);
  window->tipTick(window->grid());
  EXPECT_EQ(window->statusLine()->text(), QStringLiteral("untitled"));
  EXPECT_TRUE(values.editNewImage);
  EXPECT_TRUE(window->tipTimer()->isActive());
}

TEST_F(IconEditorWindowTest, ShiftButtonsShiftAndAskForARefresh) {
  auto window = open();
  QTest::mouseClick(window->shiftButton(ShiftDirection::Left), Qt::LeftButton);
  EXPECT_TRUE(values.imageChanged);
  EXPECT_TRUE(values.albumNeedsRefresh);
  // The column opened on the right is white in both planes. White in the mask keeps the background
  // and white in the colour plane inverts it, so the new pixels are inverting ones rather than
  // plain transparent ones, which are black in the colour plane.
  EXPECT_EQ(window->document().editingIcon().color.pixel(31, 0), 0xFFFFFFFFu);
  EXPECT_TRUE(window->document().editingIcon().maskIsWhite(31, 0));
}

TEST_F(IconEditorWindowTest, TheLineAShiftOpensShowsInvertingCellsWithTheirGridLines) {
  settings::writeFlag(settings::GridOn, true);
  settings::write(settings::GridType, qint64(GridStyle::Line));
  settings::write(settings::GridColor, qint64(0x0000FF));  // red
  // One red cell lies on each edge, so the cell that a shift opens was opaque before, and a canvas
  // left undrawn would still show red.
  const IconPlanes red = planesWith({{{31, 5}, kRed}, {{5, 31}, kRed}, {{0, 5}, kRed}, {{5, 0}, kRed}});
  const struct {
    const char* name;
    ShiftDirection direction;
    QPoint opened;  // a cell of the line that opens up
  } cases[] = {{"left", ShiftDirection::Left, {31, 5}},
               {"right", ShiftDirection::Right, {0, 5}},
               {"up", ShiftDirection::Up, {5, 31}},
               {"down", ShiftDirection::Down, {5, 0}}};
  for (const auto& c : cases) {
    values.editNewImage = false;
    values.filterMode = FilterMode::IconsOnly;
    values.editFileName = iconFile(red);
    auto window = open();
    ASSERT_EQ(window->canvas().unitColor(10 * c.opened.x() + 5, 10 * c.opened.y() + 5), kRed) << c.name;
    window->shiftButton(c.direction)->click();
    const QImage shown = window->grid()->grab().toImage();
    const QPoint cellCentre(10 * c.opened.x() + 5, 10 * c.opened.y() + 5);
    // White over the white window inverts it: black, as in the preview.
    EXPECT_EQ(shown.pixel(cellCentre), 0xFF000000u) << c.name;
    EXPECT_EQ(window->document().preview().pixel(c.opened), 0xFF000000u) << c.name;
    // The red lines under the inverting pixel show inverted (cyan).
    EXPECT_EQ(shown.pixel(10 * c.opened.x(), cellCentre.y()), 0xFF00FFFFu) << c.name;
    // The red line over the white window stays 0xFF0000, and XOR with white gives 0x00FFFF. This
    // reads the horizontal line at the cell's top; the check before it reads the vertical one at
    // its left.
    EXPECT_EQ(shown.pixel(cellCentre.x(), 10 * c.opened.y()), 0xFF00FFFFu) << c.name;
  }
}

TEST_F(IconEditorWindowTest, AnInvertingPixelOfAFileShowsItsGridLinesInverted) {
  settings::writeFlag(settings::GridOn, true);
  settings::write(settings::GridType, qint64(GridStyle::Line));
  settings::write(settings::GridColor, qint64(0x808080));
  IconPlanes planes = IconPlanes::blank();
  planes.paint(3, 4, 0xFF00FFFF, 0xFFFFFFFF);  // cyan over white shows red
  planes.paint(6, 4, 0xFF000000, 0xFF000000);  // opaque black hides the lines
  values.editNewImage = false;
  values.filterMode = FilterMode::IconsOnly;
  values.editFileName = iconFile(planes);
  auto window = open();
  const QImage shown = window->grid()->grab().toImage();
  EXPECT_EQ(shown.pixel(35, 45), 0xFFFF0000u);
  // 0x808080 AND 0xFFFFFF is 0x808080; XOR with 0x00FFFF leaves the red byte at 80 and turns the
  // others to 7F.
  EXPECT_EQ(shown.pixel(30, 45), 0xFF807F7Fu);  // grey AND white, XOR cyan
  // A black mask clears what is under the pixel, so the line at x = 60 vanishes along with the
  // background.
  EXPECT_EQ(shown.pixel(60, 45), 0xFF000000u);
  EXPECT_EQ(shown.pixel(65, 45), 0xFF000000u);
}

TEST_F(IconEditorWindowTest, TheRubberBandInvertsEachPixelItCoversOnce) {
  // A grid of several colours under the band; the circle tools draw the
  // band and the ellipse inside it, which touch at the sides.
  settings::writeFlag(settings::GridOn, true);
  values.editNewImage = false;
  values.filterMode = FilterMode::IconsOnly;
  values.editFileName = iconFile(planesWith({{{3, 3}, kRed}, {{8, 8}, kBlue}, {{12, 4}, kGreen}, {{4, 12}, kRed}}));
  for (DrawingTool tool : {DrawingTool::Line, DrawingTool::BoxOutline, DrawingTool::CircleFill}) {
    auto window = open();
    window->selectTool(tool);
    const QImage before = window->canvas().image();
    window->tools().mouseDown(MouseButton::Left, QPointF(cell(2, 2)));
    window->tools().mouseMove(Qt::LeftButton, QPointF(cell(14, 13)));
    ASSERT_TRUE(window->tools().preview().has_value());
    const QImage shown = window->grid()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int inverted = 0;
    for (int y = 0; y < before.height(); ++y) {
      for (int x = 0; x < before.width(); ++x) {
        const QRgb was = before.pixel(x, y);
        const QRgb now = shown.pixel(x, y);
        // Equal pixels are skipped, and inverting twice also restores a pixel, so this loop can't
        // notice a double stroke; points on the sides are checked separately below.
        if (now == was) continue;
        ASSERT_EQ(now, was ^ 0x00FFFFFFu) << int(tool) << " at " << x << "," << y;
        ++inverted;
      }
    }
    // The drag is 120 pixels across, from x = 25 to 145, so even the plain line changes more than
    // 100 pixels.
    EXPECT_GT(inverted, 100) << int(tool);
    // Where the ellipse touches the band, the pixel is still inverted.
    if (tool != DrawingTool::Line) {
      // The band runs from (25,25) to (145,135), so its sides have their middles at x = 85 and y =
      // 80, where the ellipse touches them. A second inversion there would bring back the old
      // colour.
      for (QPoint side : {QPoint(85, 25), QPoint(25, 80), QPoint(145, 80), QPoint(85, 135)})
        EXPECT_EQ(shown.pixel(side), before.pixel(side) ^ 0x00FFFFFFu) << int(tool) << " at " << side.x();
    }
    // Nothing of the band is drawn into the grid itself.
    EXPECT_EQ(window->canvas().image(), before) << int(tool);
  }
}

TEST_F(IconEditorWindowTest, ClosingAsksOnlyForAChangedImage) {
  const struct {
    const char* name;
    bool changed;
    std::optional<Answer> answer;
    bool cancelDialog;
  } cases[] = {{"unchanged", false, std::nullopt, false},
               {"changed, No", true, Answer::No, false},
               {"changed, Yes, dialog cancelled", true, Answer::Yes, true}};
  for (const auto& c : cases) {
    prompter.clear();
    values.imageChanged = false;
    auto window = open();
    // The flag is set after opening, in place of a real edit, because it decides whether closing
    // asks.
    values.imageChanged = c.changed;
    if (c.answer) prompter.answer(*c.answer);
    // With Yes, a save dialog follows the question. Cancelling it doesn't keep the window open.
    if (c.cancelDialog) prompter.cancel();
    window->move(30, 45);
    EXPECT_TRUE(window->close()) << c.name;
    EXPECT_FALSE(window->isVisible()) << c.name;
    const std::vector<PromptCall> messages = prompter.messages();
    ASSERT_EQ(messages.size(), c.answer ? 1u : 0u) << c.name;
    if (c.answer) {
      EXPECT_EQ(messages.front().title, QStringLiteral("SAVE IMAGE"));
      EXPECT_EQ(messages.front().text, QStringLiteral("Save the current image?"));
      EXPECT_EQ(messages.front().buttons, Buttons::YesNo);
      EXPECT_EQ(messages.front().icon, MessageIcon::None);
    }
    // No reply may be left over, which shows that each scripted dialog was really opened.
    EXPECT_EQ(prompter.pendingReplies(), 0u) << c.name;
    // The position is stored at 15 units to a pixel, so x = 30 becomes 450. window->x() is read
    // because the window system may place the window elsewhere.
    EXPECT_EQ(settings::read(settings::EditingGridLeft), QString::number(window->x() * 15)) << c.name;
  }
}

TEST_F(IconEditorWindowTest, CtrlXCloses) {
  auto window = open();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(window.get(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(IconEditorWindowTest, TheSelectedToolLastsForTheRun) {
  {
    // The inner scope destroys the first window before the second opens, so the chosen tool has to
    // be kept somewhere that outlives the window.
    auto window = open();
    window->selectTool(DrawingTool::ColorProbe);
    window->close();
  }
  auto reopened = open();
  EXPECT_EQ(reopened->tools().tool(), DrawingTool::ColorProbe);
  EXPECT_TRUE(reopened->toolbarButton(7)->latched());
  EXPECT_FALSE(reopened->toolbarButton(0)->latched());
}

}  // namespace
}  // namespace gw::editor::test
