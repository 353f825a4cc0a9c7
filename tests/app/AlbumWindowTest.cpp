// The main window frame: its fixed client area, its start-up and closing,
// and the mouse-up on its free area.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTimer>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>

#include "app/Album.h"
#include "widgets/CaptionBar.h"
#include "app/HelpWindow.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "settings/HeldSettings.h"
#include "settings/Settings.h"
#include "viewers/AboutBox.h"

#include <QCheckBox>
#include <QPushButton>

namespace gw {
namespace {

// Drives a real Album window whose questions are answered by a scripted prompter. The album takes
// over the prompter and a desktop forced to 24 bits, a depth that raises no colour question, while
// the fixture keeps a plain pointer to the prompter to read what was asked. Settings must be
// stored before start(), which places the window from them, shows it and marks the listing ready.
// Closing stores the position again and calls the closing hooks, where a flag stands in for ending
// the program so that the test process goes on.
class AlbumWindowTest : public testing::Test {
 protected:
  AlbumWindowTest() {
    auto scripted = std::make_unique<ScriptedPrompter>();
    // The pointer has to be taken before the move below, which leaves `scripted` empty. It is good
    // only as long as the album lives.
    prompter = scripted.get();
    auto forced = std::make_unique<Desktop>();
    forced->forceScreenDepth(24);
    album = std::make_unique<Album>(std::move(scripted), std::move(forced));
    album->closingHooks().endProgram = [this] { ended = true; };
  }

  ScriptedPrompter* prompter = nullptr;
  std::unique_ptr<Album> album;
  bool ended = false;
};

TEST_F(AlbumWindowTest, FrameHasCaptionMenuBarAndAFixedClientArea) {
  EXPECT_EQ(album->windowTitle(), QStringLiteral("Image Browser"));
  EXPECT_EQ(album->captionBar()->title(), QStringLiteral("Image Browser"));
  EXPECT_FALSE(album->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(Album::clientSize(), QSize(515, 426));

  // No delete is needed: mapTo() below works only with an ancestor, so the area becomes a child of
  // the window and Qt deletes it with its parent.
  auto* area = new QWidget;
  album->setClientArea(area);
  EXPECT_EQ(album->clientArea(), area);
  EXPECT_EQ(area->size(), QSize(515, 426));
  album->menuBar()->addMenu(QStringLiteral("&File"));
  album->show();
  // Pending layout and show events must be handled first, or the heights read below could still be
  // those from before the layout.
  QApplication::processEvents();
  EXPECT_EQ(album->minimumSize(), album->maximumSize());  // the window cannot be resized
  EXPECT_EQ(album->height(), album->captionBar()->height() + album->menuBar()->height() + 426);
  EXPECT_EQ(area->mapTo(album.get(), QPoint(0, 0)).y(), album->captionBar()->height() + album->menuBar()->height());
}

TEST_F(AlbumWindowTest, StartShowsTheWindowAndMarksTheListingReady) {
  EXPECT_FALSE(album->listingReady());
  ASSERT_EQ(album->start(), StartupResult::Ready);
  EXPECT_TRUE(album->isVisible());
  EXPECT_TRUE(album->listingReady());
  EXPECT_TRUE(prompter->calls().empty());
}

TEST_F(AlbumWindowTest, ClosingStoresThePositionInTwipsAndEndsTheProgramOnce) {
  // Counts calls instead of setting a flag, so a second release during the repeated close at the
  // end would be noticed.
  int released = 0;
  album->closingHooks().releaseImage = [&] { ++released; };
  ASSERT_EQ(album->start(), StartupResult::Ready);
  album->move(40, 60);
  QApplication::processEvents();
  // The expected values come from the position the window really got, since a window system need
  // not honour move(40, 60) exactly.
  const QPoint at = album->pos();
  EXPECT_FALSE(album->closed());
  album->close();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(album->closed());
  EXPECT_EQ(released, 1);
  // A pixel is 15 twips, so a window at x = 40 is stored as 600.
  EXPECT_EQ(settings::readInteger(settings::AlbumLeft), at.x() * 15);
  EXPECT_EQ(settings::readInteger(settings::AlbumTop), at.y() * 15);

  // A second close event is sent directly, past close(), to reach the handler of an already closed
  // window. It is accepted, but the image is not released again.
  QCloseEvent again;
  QApplication::sendEvent(album.get(), &again);
  EXPECT_TRUE(again.isAccepted());
  EXPECT_EQ(released, 1);
}

// The settings file turns into a folder during the run: the position is
// kept for the rest of the run only, and closing says so once.
TEST_F(AlbumWindowTest, ClosingTellsWhenTheSettingsFileCouldNotTakeThePosition) {
  // Notices are held for the whole process, so any left by earlier tests are drained here;
  // otherwise they would add to the message count below.
  while (settings::takeHeldSettingsNotice()) {
  }
  ASSERT_EQ(album->start(), StartupResult::Ready);
  EXPECT_TRUE(prompter->messages().empty());
  const QString file = test::settingsFilePath();
  // The file must go first, because a folder of the same name can't be made while it exists.
  // Writing "keep" below that path then turns it into a folder.
  QFile::remove(file);
  test::writeFile(file + QStringLiteral("/keep"), "x");
  album->close();
  EXPECT_TRUE(ended);
  ASSERT_EQ(prompter->messages().size(), 1u);
  EXPECT_EQ(prompter->lastCall().title, QStringLiteral("Glyphwork 95"));
  EXPECT_EQ(prompter->lastCall().text, settings::heldSettingsText({file, QStringLiteral("it is a folder")}));
  EXPECT_EQ(prompter->lastCall().icon, MessageIcon::Warning);
  // The position can still be read back although it never reached the disk, because it is held in
  // memory for the run.
  EXPECT_EQ(settings::readInteger(settings::AlbumLeft), album->pos().x() * 15);
  EXPECT_EQ(QDir(file).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"keep"});
}

TEST_F(AlbumWindowTest, OpeningScreenIsModalAndComesBeforeTheWindow) {
  settings::writeFlag(settings::OpeningScreen, true);
  bool windowWasHidden = false;
  // start() blocks while the opening screen is up, so the check is queued beforehand and runs
  // inside the screen's own event loop. The click on OK is what lets start() go on to show the
  // window.
  QTimer::singleShot(0, album.get(), [this, &windowWasHidden] {
    AboutBox& about = album->aboutBox();
    windowWasHidden = about.isVisible() && about.isModal() && !album->isVisible();
    about.okButton()->click();
  });
  ASSERT_EQ(album->start(), StartupResult::Ready);
  EXPECT_TRUE(windowWasHidden);
  EXPECT_TRUE(album->isVisible());
  EXPECT_TRUE(album->values().openingScreen);
}

// Works without the fixture because the real end-of-program hook is needed here: closing has to
// make QApplication::exec() return 0.
TEST(AlbumClosing, ClosingEndsTheProgramWhileAModalWindowIsOpen) {
  Album album(std::make_unique<ScriptedPrompter>(), std::make_unique<Desktop>());
  album.show();
  bool modalReturned = false;
  QTimer::singleShot(0, &album, [&] {
    QDialog editor(&album);
    // The delay lets editor.exec() start first, so the close arrives in the nested loop. That loop
    // must return too, or modalReturned would stay false.
    QTimer::singleShot(10, &album, [&] { album.close(); });
    editor.exec();
    modalReturned = true;
  });
  // If closing fails to end the program, this stops the event loops after 10 seconds with code 1,
  // so the test fails instead of hanging.
  QTimer watchdog;
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  watchdog.start(10000);
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_TRUE(modalReturned);
  EXPECT_TRUE(album.closed());
}

TEST_F(AlbumWindowTest, StoredPositionIsRestored) {
  // Stored in twips: 1500 / 15 = 100 and 750 / 15 = 50 pixels.
  settings::write(settings::AlbumLeft, QStringLiteral("1500"));
  settings::write(settings::AlbumTop, QStringLiteral("750"));
  ASSERT_EQ(album->start(), StartupResult::Ready);
  EXPECT_EQ(album->pos(), QPoint(100, 50));
}

TEST_F(AlbumWindowTest, PositionOutOfEveryScreenIsPulledOntoTheNearestEdge) {
  // Far off to the right and above: the window comes back into the
  // top-right corner of the screen.
  settings::write(settings::AlbumLeft, QStringLiteral("999999999"));
  settings::write(settings::AlbumTop, QStringLiteral("-999999999"));
  ASSERT_EQ(album->start(), StartupResult::Ready);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // QRect::right() is the last column inside the rectangle, hence the + 1. On a screen 1920 wide
  // starting at 0, right() is 1919 and a frame 515 wide lands at x = 1405.
  EXPECT_EQ(album->pos(), QPoint(screen.right() + 1 - album->frameGeometry().width(), screen.top()));
}

TEST_F(AlbumWindowTest, MouseUpOnTheFreeAreaRestoresTheNormalPointer) {
  album->show();
  // Override pointers stack, so two are set: undoing just one would leave the second in force, and
  // overrideCursor() would not be null.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 200), album->mapToGlobal(QPointF(5, 200)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(album.get(), &release);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AlbumWindowTest, AboutFromTheMenuDoesNotBlock) {
  album->show();
  album->showAbout();
  AboutBox& about = album->aboutBox();
  EXPECT_TRUE(about.isVisible());
  EXPECT_FALSE(about.isModal());
  bool followed = false;
  // The flag turns true only if the signal carries false, so both a missing signal and a wrong
  // value fail the test.
  QObject::connect(album.get(), &Album::openingScreenChanged, [&](bool on) { followed = !on; });
  about.dontShowCheckBox()->click();
  EXPECT_TRUE(followed);
  about.okButton()->click();
  EXPECT_FALSE(about.isVisible());
}

TEST_F(AlbumWindowTest, HelpOpensOneWindowWithoutBlocking) {
  const QString helpFile = QStringLiteral(GLYPHWORK_SOURCE_DIR "/data/glyphwrk.hlp");
  album->showHelp(helpFile);
  HelpWindow* help = album->helpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_FALSE(help->isModal());
  // The same pointer after a second call shows that the open window is used again, not replaced.
  album->showHelp(helpFile);
  EXPECT_EQ(album->helpWindow(), help);
}

}  // namespace
}  // namespace gw
