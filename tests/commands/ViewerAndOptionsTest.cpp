// The full picture viewer's title, size and position; the background
// colour; the option switches; the commands wired to the menus.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>

#include "TestEnvironment.h"
#include "app/MainMenus.h"
#include "app/MainToolbar.h"
#include "app/commands/MainCommands.h"
#include "app/commands/OptionsCommands.h"
#include "album/AlbumClientArea.h"
#include "album/AlbumController.h"
#include "album/InProcessThumbnails.h"
#include "album/trash/TrashCan.h"
#include "ScriptedPrompter.h"
#include "settings/Settings.h"
#include "settings/WindowPosition.h"
#include "viewers/BackgroundColor.h"
#include "viewers/FullPictureViewer.h"
#include "viewers/FullPictureViewerText.h"
#include "ViewerLoading.h"
#include "ScanBomb.h"

namespace gw {
namespace {

// Exercises the picture viewer, the background colour, the option switches and the menu wiring
// against one shared context of prompter, desktop and values. The viewer decodes in a helper
// process and reports through a signal, so its tests wait on events and use the process id to hold
// the helper back or to see that it has gone. Window positions, the colour and the switches go
// through the settings store, where the tests read back what was written. The last tests connect
// menus, toolbar and album through MainCommands and check that one action reaches all of them.
class CommandsTest : public testing::Test {
 protected:
  QTemporaryDir folder_;
  ScriptedPrompter prompter_;
  Desktop desktop_;
  SharedValues values_;
  AppContext context_{prompter_, desktop_, values_};
};

TEST(FullPictureTextTest, ByteCountsAndTitle) {
  // Zero gives an empty text rather than \"0\", which is why the information line below reads \"(
  // bytes)\". Commas start at the fourth digit.
  const struct {
    qint64 bytes;
    const char* text;
  } cases[] = {{0, ""}, {999, "999"}, {1000, "1,000"}, {921654, "921,654"}, {1234567, "1,234,567"}};
  for (const auto& c : cases) EXPECT_EQ(groupedByteCount(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
  EXPECT_EQ(fullPictureInfoText(16, 16, 8, 0), QStringLiteral("(16x16) (8 bpp) ( bytes)"));
  // The title drops the folder and puts two spaces between the file name and the information.
  EXPECT_EQ(fullPictureTitle(QStringLiteral("/pics/sunset.bmp"), QStringLiteral("(1x1)")),
            QStringLiteral("sunset.bmp  (1x1)"));
}

TEST_F(CommandsTest, ViewerTitleSizeAndPlace) {
  QImage sunset(640, 480, QImage::Format_RGB888);
  sunset.fill(QColor(250, 120, 30));
  const QString path = folder_.filePath(QStringLiteral("sunset.bmp"));
  ASSERT_TRUE(sunset.save(path, "BMP"));
  // 640 * 480 pixels of 3 bytes are 921,600, plus 54 bytes of BMP headers. Rows of 1,920 bytes
  // need no padding. The title below shows this number, so it is pinned first.
  ASSERT_EQ(QFileInfo(path).size(), 921654);

  FullPictureViewer viewer(context_);
  ASSERT_TRUE(test::showAndWait(viewer, path));
  EXPECT_EQ(viewer.windowTitle(), QStringLiteral("sunset.bmp  (640x480) (24 bpp) (921,654 bytes)"));
  EXPECT_EQ(viewer.imageLabel()->size(), QSize(640, 480));
  EXPECT_EQ(viewer.image().size(), QSize(640, 480));
  // The window fits the picture exactly below its caption bar.
  QApplication::processEvents();
  const QRect picture = viewer.imageLabel()->geometry();
  EXPECT_EQ(picture.size(), QSize(640, 480));
  // The label's top is the height taken by the caption bar, so the window is that much taller than
  // the picture and no wider.
  EXPECT_EQ(viewer.size(), QSize(640, picture.top() + 480));
  EXPECT_GT(picture.top(), 0);
  EXPECT_EQ(viewer.pos(), QPoint(0, 0));  // nothing stored yet
  EXPECT_TRUE(prompter_.calls().empty());

  // Closing is what stores the place. The stored numbers are 15 times the pixels, so 20 and 30
  // become 300 and 450, and the next viewer turns them back into 20 and 30.
  viewer.move(20, 30);
  viewer.close();
  EXPECT_EQ(settings::read(settings::FullViewLeft), QStringLiteral("300"));
  EXPECT_EQ(settings::read(settings::FullViewTop), QStringLiteral("450"));
  FullPictureViewer again(context_);
  ASSERT_TRUE(test::showAndWait(again, path));
  EXPECT_EQ(again.pos(), QPoint(20, 30));
}

TEST_F(CommandsTest, ViewerFitsEachPictureAndClosesOnEscape) {
  const auto picture = [&](const char* name, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = folder_.filePath(QString::fromLatin1(name));
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this lambda
    // returns the path.
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  };
  // Larger than any screen first: nothing clips it; then a small one in
  // the same window, and the window shrinks to it.
  const QString large = picture("large.png", QSize(3840, 2160));
  const QString small = picture("small.png", QSize(300, 225));
  FullPictureViewer viewer(context_);
  ASSERT_TRUE(test::showAndWait(viewer, large));
  QApplication::processEvents();
  // Measured once and used for both pictures, since the caption bar keeps its height whatever the
  // picture's size.
  const int above = viewer.imageLabel()->geometry().top();
  EXPECT_EQ(viewer.size(), QSize(3840, above + 2160));
  viewer.close();
  ASSERT_TRUE(test::showAndWait(viewer, small));
  QApplication::processEvents();
  EXPECT_EQ(viewer.size(), QSize(300, above + 225));
  ASSERT_TRUE(test::showAndWait(viewer, large));
  // While it is still open, and while another decode is under way.
  ASSERT_TRUE(viewer.ShowFullPicture(large));
  // The decode of the large picture has only just been started. The later request must win, so the
  // window ends at the small picture's size.
  ASSERT_TRUE(test::showAndWait(viewer, small));
  QApplication::processEvents();
  EXPECT_EQ(viewer.size(), QSize(300, above + 225));

  viewer.activateWindow();
  QTest::keyClick(&viewer, Qt::Key_Escape);
  EXPECT_FALSE(viewer.isVisible());
}

// A picture that takes its decoder long (a progressive JPEG of 10,000
// scans) leaves the window answering: its events run while the helper
// decodes, and closing the viewer stops the helper at once.
TEST_F(CommandsTest, ViewerAnswersWhileAScanBombDecodesAndClosesAtOnce) {
  const QString bomb =
      test::writeFile(folder_.filePath(QStringLiteral("bomb.jpg")), test::scanBombJpeg(QSize(2048, 2048), 10000));
  FullPictureViewer viewer(context_);
  // Attached before the load starts, so the signal can't be missed.
  QSignalSpy loaded(&viewer, &FullPictureViewer::pictureLoaded);
  ASSERT_TRUE(viewer.ShowFullPicture(bomb));
  EXPECT_TRUE(viewer.isVisible());
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
  tick.start(10);
  // Read while the helper runs, because the id is still needed after the viewer has closed.
  const qint64 helper = viewer.decodeProcessId();
  // Five timer ticks prove that the event loop turns during the decode. The wait also ends if the
  // decode finishes first; the test is then skipped, since nothing would be left to interrupt.
  QTRY_VERIFY_WITH_TIMEOUT(ticks >= 5 || !viewer.isLoading(), 60000);
  if (!viewer.isLoading()) GTEST_SKIP() << "the picture decoded before the window could be checked";
  ASSERT_GT(helper, 0);
  viewer.close();
  EXPECT_FALSE(viewer.isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(!viewer.isLoading(), 10000);
  // No picture may arrive after the close: a result from the stopped helper would count as a
  // failure here.
  EXPECT_FALSE(test::waitForPicture(viewer, loaded));
  // Signal 0 is not delivered; kill only checks whether the process exists. An ended child that
  // has not been waited for still exists to kill, so the helper must have been reaped as well.
  EXPECT_NE(::kill(pid_t(helper), 0), 0);  // gone
  EXPECT_TRUE(prompter_.calls().empty());
}

// The viewer is placed once, when it shows busy: moved by the user while
// the helper decodes (held back here), it fits the picture where it was
// moved to, and a window that the fit would take off the screen comes back.
TEST_F(CommandsTest, ViewerMovedWhileItDecodesKeepsItsPlace) {
  QImage image(300, 225, QImage::Format_RGB32);
  image.fill(Qt::darkYellow);
  const QString wide = folder_.filePath(QStringLiteral("wide.png"));
  ASSERT_TRUE(image.save(wide, "PNG"));
  const QString narrow = folder_.filePath(QStringLiteral("narrow.png"));
  ASSERT_TRUE(image.copy(0, 0, 16, 16).save(narrow, "PNG"));
  // In stored units of 15 to the pixel these are 100 and 50, the place where the viewer has to
  // appear in each case.
  settings::write(settings::FullViewLeft, QStringLiteral("1500"));
  settings::write(settings::FullViewTop, QStringLiteral("750"));
  // Moved to x = -200, a picture 300 wide still shows 100 pixels and stays put. At x = -300 a
  // picture 16 wide ends at -284, wholly off the screen, so x becomes 0 while y stays 40.
  const struct {
    const char* name;
    QString path;
    QPoint movedTo;
    QPoint expected;
  } cases[] = {
      {"on the screen", wide, {240, 160}, {240, 160}},
      {"its title partly off the screen", wide, {-200, 40}, {-200, 40}},
      {"shrunk off the screen", narrow, {-300, 40}, {0, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FullPictureViewer viewer(context_);
    QSignalSpy loaded(&viewer, &FullPictureViewer::pictureLoaded);
    ASSERT_TRUE(viewer.ShowFullPicture(c.path));
    const qint64 helper = viewer.decodeProcessId();
    // Must hold before the signals below: process id 0 means the caller's own process group, and
    // SIGSTOP would then halt this test.
    ASSERT_GT(helper, 0);
    ASSERT_EQ(::kill(pid_t(helper), SIGSTOP), 0);
    // The helper is stopped, so the decode can't finish meanwhile. The move waits until the stored
    // place has taken effect; otherwise the placing could come after it and undo it.
    QTRY_COMPARE_WITH_TIMEOUT(viewer.pos(), QPoint(100, 50), 10000);
    viewer.move(c.movedTo);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.pos(), c.movedTo, 10000);
    // Confirms that the move happened during the decode, the case under test, before the helper is
    // allowed to go on.
    ASSERT_TRUE(viewer.isLoading());
    ASSERT_EQ(::kill(pid_t(helper), SIGCONT), 0);
    ASSERT_TRUE(test::waitForPicture(viewer, loaded));
    QApplication::processEvents();
    EXPECT_EQ(viewer.imageLabel()->size(), QImage(c.path).size());
    EXPECT_EQ(viewer.pos(), c.expected);
    viewer.close();
    EXPECT_EQ(settings::readWindowPosition(settings::section::FullView), c.expected);
    // Closing has just stored this case's final place, so the starting place is put back for the
    // next case.
    settings::writeWindowPosition(settings::section::FullView, QPoint(100, 50));
  }
  EXPECT_TRUE(prompter_.calls().empty());
}

TEST_F(CommandsTest, ViewerRefusesWhatItCannotShow) {
  // Starts with the BMP signature but has no valid header after it, so the file is found and still
  // can't be decoded; the other path doesn't exist at all.
  const QString broken = test::writeFile(folder_.filePath(QStringLiteral("broken.bmp")), "BM not really");
  const QString missing = folder_.filePath(QStringLiteral("missing.png"));
  for (const QString& path : {broken, missing}) {
    prompter_.clear();
    FullPictureViewer viewer(context_);
    EXPECT_FALSE(test::showAndWait(viewer, path));
    EXPECT_FALSE(viewer.isVisible());
    // How many messages appear is left open; only the last one's icon is checked.
    ASSERT_FALSE(prompter_.calls().empty());
    EXPECT_EQ(prompter_.lastCall().icon, MessageIcon::Critical);
  }
}

TEST_F(CommandsTest, BackgroundColour) {
  // Blue is the high byte and red the low one: 0x800000 has 0x80 = 128 in the blue byte, which
  // gives QColor(0, 0, 128).
  values_.imgBackColor = 0x800000;
  EXPECT_EQ(colorFromStored(values_.imgBackColor), QColor(0, 0, 128));
  QList<QColor> applied;
  auto apply = [&](const QColor& color) { applied << color; };

  prompter_.cancel();
  EXPECT_FALSE(mnuImgBackColor_Click(context_, apply));
  EXPECT_EQ(values_.imgBackColor, 0x800000u);
  EXPECT_TRUE(applied.isEmpty());
  // A cancelled choice writes nothing, and a setting never written reads as an empty string.
  EXPECT_EQ(settings::read(settings::ImgBackColor), QString());

  prompter_.chooseColor(Qt::white);
  EXPECT_TRUE(mnuImgBackColor_Click(context_, apply));
  // White is 255 * 65536 + 255 * 256 + 255 = 16777215, stored as decimal text.
  EXPECT_EQ(values_.imgBackColor, 16777215u);
  EXPECT_EQ(applied, QList<QColor>{QColor(Qt::white)});
  EXPECT_EQ(settings::read(settings::ImgBackColor), QStringLiteral("16777215"));
}

TEST_F(CommandsTest, OptionSwitchesAreStoredAndChecked) {
  QMenuBar bar;
  MainMenus menus(bar);
  MainToolbar toolbar;
  TipTimer tips(toolbar, TipWindow{});
  OptionsCommands options(context_, &tips, menus.openingScreen, menus.showToolsTip);
  bool told = false;
  QObject::connect(&options, &OptionsCommands::toolTipsChanged, [&](bool on) { told = on; });

  // One switch has to change the shared value, the timer, the menu's check mark, the signal's
  // listener and the stored setting together. On is stored as \"-1\" and off as \"0\".
  options.toggleToolTips();
  EXPECT_TRUE(values_.toolTips);
  EXPECT_TRUE(tips.isActive());
  EXPECT_TRUE(menus.showToolsTip->isChecked());
  EXPECT_TRUE(told);
  EXPECT_EQ(settings::read(settings::ToolTips), QStringLiteral("-1"));
  options.toggleToolTips();
  EXPECT_FALSE(tips.isActive());
  EXPECT_FALSE(menus.showToolsTip->isChecked());
  EXPECT_EQ(settings::read(settings::ToolTips), QStringLiteral("0"));

  options.toggleOpeningScreen();
  EXPECT_TRUE(values_.openingScreen);
  EXPECT_TRUE(menus.openingScreen->isChecked());
  EXPECT_EQ(settings::read(settings::OpeningScreen), QStringLiteral("-1"));
}

TEST_F(CommandsTest, MenusFollowTheFilter) {
  QMenuBar bar;
  MainMenus menus(bar);
  for (FilterMode mode :
       {FilterMode::IconsOnly, FilterMode::ProgramsAndLibraries, FilterMode::AllFiles, FilterMode::ChosenPattern}) {
    menus.showFilter(mode);
    int checked = 0;
    // Each check mark adds one, so a sum of 1 means that the previous filter's mark was cleared;
    // the next line makes sure that the remaining mark is the right one.
    for (QAction* filter : {menus.showIconsOnly, menus.showProgramsOnly, menus.showAllFiles, menus.showOnly})
      checked += filter->isChecked();
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(menus.filterAction(mode)->isChecked());
    EXPECT_EQ(menus.extractAllIcons->isEnabled(), mode == FilterMode::ProgramsAndLibraries);
  }
  EXPECT_EQ(menus.deleteImage->shortcut(), QKeySequence(Qt::Key_Delete));
  EXPECT_EQ(menus.contents->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(CommandsTest, MenusAndToolbarReachTheCommands) {
  QWidget window;
  QMenuBar bar(&window);
  MainMenus menus(bar);
  MainToolbar toolbar(&window);
  values_.appFolder = folder_.path() + QLatin1Char('/');
  values_.slotFiles[0] = folder_.filePath(QStringLiteral("cat.bmp"));
  values_.selectedSlot = 0;
  values_.currentFile = values_.slotFiles[0];
  // Actions, hooks and title callbacks are all empty, so the commands triggered below must get by
  // without them.
  MainCommands commands(context_, AlbumActions{}, WindowHooks{}, menus, toolbar, TipWindow{}, &window);

  menus.deleteImage->trigger();
  EXPECT_TRUE(commands.trash().contains(values_.slotFiles[0]));
  // Deleting from the menu also changes the toolbar, which shares no code with the menu here
  // except through MainCommands.
  EXPECT_TRUE(toolbar.trashFull());

  menus.otherProducts->trigger();
  EXPECT_EQ(prompter_.lastCall().text, values_.appFolder + QStringLiteral("Products.txt not found!"));

  // The toolbar's buttons reach their commands.
  emit toolbar.clicked(ToolbarButton::EditIcon);
  // Depends on the deletion above: cat.bmp is still the current file and is now in the trash, so
  // the edit is refused before any window hook is needed.
  EXPECT_EQ(prompter_.lastCall().text, QStringLiteral("This image has already been deleted!"));
}

TEST_F(CommandsTest, AlbumFiltersAndMenusStayInStep) {
  QWidget window;
  QMenuBar bar(&window);
  MainMenus menus(bar);
  MainToolbar toolbar(&window);
  AlbumClientArea area(&window);
  values_.appFolder = folder_.path() + QLatin1Char('/');
  values_.albumFolder = values_.appFolder;
  test::writeFile(folder_.filePath(QStringLiteral("owl.ico")), "not really an icon");
  // The album takes ownership of the thumbnail source. It is declared before the commands that use
  // its actions, so it is destroyed after them.
  AlbumController album(context_, area, std::make_unique<InProcessThumbnails>());
  MainCommands commands(context_, album.actions(), WindowHooks{}, menus, toolbar, TipWindow{}, &window);
  // Joins the two before the first trigger, so that a filter chosen in the menu reaches the album
  // and the menus show the result.
  commands.bindAlbum(album);

  menus.showProgramsOnly->trigger();
  EXPECT_EQ(values_.filterMode, FilterMode::ProgramsAndLibraries);
  EXPECT_TRUE(menus.showProgramsOnly->isChecked());
  EXPECT_TRUE(menus.extractAllIcons->isEnabled());
  // Switching back shows that \"extract all\" is disabled again on leaving the program filter, not
  // merely enabled on entering it.
  menus.showIconsOnly->trigger();
  EXPECT_EQ(values_.filterMode, FilterMode::IconsOnly);
  EXPECT_TRUE(menus.showIconsOnly->isChecked());
  EXPECT_FALSE(menus.extractAllIcons->isEnabled());
}

}  // namespace
}  // namespace gw
