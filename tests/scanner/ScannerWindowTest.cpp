// The scanner window: a scan from SANE's virtual scanner, an area chosen
// with the mouse, saved as an icon or a bitmap; the busy, failing and
// cancelled scans through a scripted device; the stored position.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include "ForkedSaneScanner.h"
#include "ScannerTestSupport.h"
#include "icons/scanner/ScanView.h"
#include "icons/scanner/ScannerWindow.h"
#include "imaging/ImagingComponent.h"
#include "platform/Paths.h"
#include "ScriptedPrompter.h"
#include "settings/Settings.h"

namespace gw {
namespace {

using test::SaneTestScanner;
using test::ScriptedScanner;

// A scanner window is driven as a user would drive it, with synthetic mouse events and button
// clicks, while a scripted prompter answers its dialogs. Tests on real picture data scan from
// SANE's virtual scanner; those on busy, failing or cancelled scans take queued results from a
// scripted device. Answers are queued before the click or call that asks for them, and the
// recorded prompts, the files and the shared values are checked afterwards.
void mouse(QWidget& view, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(at), view.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &event);
}

// The move is sent in two steps, halfway and then to the end, so the band is updated more than
// once. On release the held buttons are empty, because Qt leaves the released button out of that
// set.
void drag(QWidget& view, QPoint from, QPoint to) {
  mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
  mouse(view, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
  mouse(view, QEvent::MouseMove, to, Qt::LeftButton);
  mouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// The scan cropped to a rectangle and squeezed to 32 x 32, as "&OK" saves it.
QImage expectedIcon(const QImage& scan, const QRect& area) {
  // Uses the same imaging component for the resize so that the scaled pixels can be compared
  // exactly. The conversion to RGB32 matters because QImage's comparison also takes the format
  // into account.
  ImagingComponent picture;
  picture.fromImage(scan.copy(area));
  picture.resize(32, 32);
  return picture.toImage().convertToFormat(QImage::Format_RGB32);
}

class ScannerWindowTest : public testing::Test {
 protected:
  QString target(const QString& name) const { return folder.filePath(name); }

  // Members are built in the order of declaration, and the context is made from the three before
  // it, so it has to stay last.
  QTemporaryDir folder;
  ScriptedPrompter prompter;
  Desktop desktop;
  SharedValues values;
  AppContext context{prompter, desktop, values};
};

class SaneScannerWindowTest : public ScannerWindowTest {
 protected:
  // Declared ahead of the scanner so that SANE_CONFIG_DIR already points to the fixtures when the
  // scanner is built.
  SaneTestScanner sane;
  // Scans in a child of the test (see ForkedSaneScanner.h).
  test::ForkedSaneScanner scanner{SaneTestScanner::options()};
};

TEST_F(SaneScannerWindowTest, ScansSelectsAndSavesTheAreaAsABitmap) {
  settings::write(settings::ScannerDevice, QStringLiteral("test:1"));
  ScannerWindow window(context, scanner);
  ASSERT_EQ(window.controller().acquire({}), AcquireResult::Scanned);
  const QImage scan = window.controller().wholeScan();
  ASSERT_EQ(scan.size(), QSize(157, 196));
  // The preview came through the clipboard: the whole scan.
  EXPECT_EQ(window.controller().preview().convertToFormat(QImage::Format_RGB32), scan);
  // 157 x 196 fills the width of the 245 x 320 box.
  EXPECT_EQ(window.controller().displayRect(), QRect(0, 0, 245, 305));

  window.show();
  // Dragged up and to the left, which gives the band (49, 61) with size 49 x 61. In scan pixels 49
  // * 157 / 245 = 31.4 becomes 31, and 61 * 196 / 305 = 39.2 becomes 39, for the corner and the
  // size alike.
  drag(window.view(), QPoint(98, 122), QPoint(49, 61));
  // Display pixels times 157/245 and 196/305, halves to even.
  const QRect area(31, 39, 31, 39);
  EXPECT_EQ(window.controller().preview().size(), area.size());
  EXPECT_FALSE(window.controller().selection().allowed());

  // The answers are used in the order of the questions: first the file, then the color depth.
  prompter.chooseFile(target(QStringLiteral("area.bmp"))).type(QStringLiteral("24"));
  window.okButton().click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(values.albumNeedsRefresh);
  const QImage saved(target(QStringLiteral("area.bmp")));
  ASSERT_EQ(saved.size(), QSize(32, 32));
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), expectedIcon(scan, area));
  // The work bitmap was moved, not copied.
  EXPECT_FALSE(QFileInfo::exists(userWorkFile(QStringLiteral("glyphwrk.bmp"))));

  const PromptCall& dialog = prompter.calls().front();
  EXPECT_EQ(dialog.kind, PromptCall::Kind::SaveFile);
  EXPECT_EQ(dialog.file.filter, QStringLiteral("Icon Files (*.ico)|*.ico|Bitmap Files (*.bmp)|*.bmp"));
  EXPECT_EQ(dialog.file.defaultExtension, QStringLiteral("ico;bmp"));
  EXPECT_TRUE(dialog.file.overwritePrompt);
  EXPECT_EQ(prompter.calls()[1].title, QStringLiteral("COLOR DEPTH"));
  EXPECT_EQ(prompter.calls()[1].defaultText, QStringLiteral("8"));
  // The window's own dialog: the main window's shared one appends no "ico"
  // to a name typed without an extension afterwards.
  EXPECT_TRUE(prompter.fileDialogState().defaultExtension.isEmpty());
}

TEST_F(SaneScannerWindowTest, WithoutASelectionSavesTheWholeScanAsAnIcon) {
  ScannerWindow window(context, scanner);
  ASSERT_EQ(window.controller().acquire({}), AcquireResult::Scanned);
  const QImage scan = window.controller().wholeScan();
  window.show();
  // The name has no extension; the file is expected as whole.ico.
  prompter.chooseFile(target(QStringLiteral("whole"))).type(QStringLiteral("24"));
  window.okButton().click();

  const QByteArray icon = test::readFile(target(QStringLiteral("whole.ico")));
  // 62 bytes of headers (6 for the directory, 16 for its entry, 40 for the bitmap header), 32 * 32
  // * 3 = 3072 bytes of color and 32 rows of 4 mask bytes: 62 + 3072 + 128 = 3262.
  ASSERT_EQ(icon.size(), 3262);
  // The icon's pixel rows are the work bitmap's, bottom row first.
  const QImage bitmap(userWorkFile(QStringLiteral("glyphwrk.bmp")));
  ASSERT_EQ(bitmap.size(), QSize(32, 32));
  EXPECT_EQ(bitmap.convertToFormat(QImage::Format_RGB32), expectedIcon(scan, scan.rect()));
  const QByteArray bitmapBytes = test::readFile(userWorkFile(QStringLiteral("glyphwrk.bmp")));
  // Pixels start at 62 in the icon but at 54 in the bitmap, after its file header of 14 bytes and
  // its info header of 40.
  EXPECT_EQ(icon.mid(62, 3072), bitmapBytes.mid(54, 3072));
}

TEST_F(SaneScannerWindowTest, OtherNamesReceiveTheBitmapAndAnExistingFileIsReplacedAfterAsking) {
  const QString existing = test::writeFile(target(QStringLiteral("old.jpg")), QByteArray("old picture"));
  ScannerWindow window(context, scanner);
  ASSERT_EQ(window.controller().acquire({}), AcquireResult::Scanned);
  window.show();
  // Because the file exists, the question about replacing it comes between the file dialog and the
  // depth, and is therefore call 1 below.
  prompter.chooseFile(existing).answer(Answer::Yes).type(QStringLiteral("8"));
  window.okButton().click();

  EXPECT_EQ(prompter.calls()[1].text, existing + QStringLiteral(" already exists.\nDo you want to replace it?"));
  const QByteArray bytes = test::readFile(existing);
  // The content is a bitmap in spite of the .jpg name, so the format is named when it is decoded.
  EXPECT_TRUE(bytes.startsWith("BM"));
  EXPECT_EQ(QImage::fromData(bytes, "BMP").size(), QSize(32, 32));
}

TEST_F(ScannerWindowTest, AFailedSaveIsReportedAndTheWindowStillCloses) {
  QImage scan(40, 20, QImage::Format_RGB32);
  scan.fill(qRgb(90, 90, 90));
  // A folder where the file should go: neither the icon nor the bitmap can
  // replace it.
  for (const QString& name : {QStringLiteral("taken.ico"), QStringLiteral("taken.bmp")}) {
    QDir(folder.path()).mkdir(name);
    // The prompter and the values are shared by both rounds. Without the reset, the refresh flag
    // set by the first round would satisfy the check in the second.
    prompter.clear();
    values.albumNeedsRefresh = false;
    ScriptedScanner device;
    device.then(scan);
    ScannerWindow window(context, device);
    ASSERT_EQ(window.controller().acquire({}), AcquireResult::Scanned);
    window.show();
    // Yes is meant for the question about replacing, since something with that name is already
    // there; the failure then comes from the write itself.
    prompter.chooseFile(target(name)).answer(Answer::Yes).type(QStringLiteral("4"));
    window.okButton().click();
    EXPECT_EQ(prompter.lastCall().title, QStringLiteral("UNEXPECTED ERROR! (GLYPHW10: SSCommand2_Click)"))
        << name.toStdString();
    EXPECT_EQ(prompter.lastCall().icon, MessageIcon::Critical);
    EXPECT_TRUE(QFileInfo(target(name)).isDir());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(values.albumNeedsRefresh);
  }
}

TEST_F(SaneScannerWindowTest, ReselectShowsTheWholeScanAgainAndKeepsThePreviewUntilANewArea) {
  ScannerWindow window(context, scanner);
  ASSERT_EQ(window.controller().acquire({}), AcquireResult::Scanned);
  window.show();
  drag(window.view(), QPoint(10, 10), QPoint(60, 40));
  const QImage firstArea = window.controller().preview();
  // The cursor follows the selection state: an arrow once an area is taken, a cross while one may
  // be drawn.
  EXPECT_EQ(window.view().cursor().shape(), Qt::ArrowCursor);

  window.reselectButton().click();
  EXPECT_TRUE(window.controller().selection().allowed());
  EXPECT_FALSE(window.controller().selection().keptArea());
  EXPECT_EQ(window.controller().current(), window.controller().wholeScan());
  EXPECT_EQ(window.controller().preview(), firstArea);
  EXPECT_EQ(window.view().cursor().shape(), Qt::CrossCursor);

  // This band of 100 x 20 gives 64 x 13 scan pixels, while the first one of 50 x 30 gave 32 x 19,
  // so comparing the sizes is enough to tell that the preview was replaced.
  drag(window.view(), QPoint(100, 100), QPoint(200, 120));
  EXPECT_NE(window.controller().preview().size(), firstArea.size());
}

TEST_F(SaneScannerWindowTest, CancelInTheDialogOrTheDepthKeepsTheWindowOpen) {
  ScannerWindow window(context, scanner);
  ASSERT_EQ(window.controller().acquire({}), AcquireResult::Scanned);
  window.show();
  // The first click is cancelled in the file dialog, the second only at the depth, after a file
  // was chosen. Neither may leave a file behind or ask for an album refresh.
  prompter.cancel();
  window.okButton().click();
  EXPECT_TRUE(window.isVisible());
  prompter.chooseFile(target(QStringLiteral("x.ico"))).cancel();
  window.okButton().click();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(QFileInfo::exists(target(QStringLiteral("x.ico"))));
  EXPECT_FALSE(values.albumNeedsRefresh);
  window.cancelButton().click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(values.albumNeedsRefresh);
}

TEST_F(ScannerWindowTest, ABusyScannerIsAskedAgainUntilItAnswersOrTheUserGivesUp) {
  QImage scan(40, 20, QImage::Format_RGB32);
  scan.fill(qRgb(10, 200, 30));
  ScriptedScanner device;
  // Two busy answers and then a picture: each busy one uses up a Retry, and the third scan
  // succeeds without a message. That makes three scans but only two prompts and two beeps.
  device.then(Failure::of(err::ScannerBusy)).then(Failure::of(err::ScannerBusy)).then(scan);
  ScannerController controller(context, device);
  prompter.answer(Answer::Retry).answer(Answer::Retry);
  EXPECT_EQ(controller.acquire({}), AcquireResult::Scanned);
  EXPECT_EQ(device.scans, 3);
  ASSERT_EQ(prompter.calls().size(), 2u);
  EXPECT_EQ(prompter.calls()[0].title, QStringLiteral("WARNING"));
  EXPECT_EQ(prompter.calls()[0].text, QStringLiteral("Scanner not ready."));
  EXPECT_EQ(prompter.calls()[0].icon, MessageIcon::Warning);
  EXPECT_EQ(prompter.calls()[0].buttons, Buttons::RetryCancel);
  EXPECT_EQ(desktop.beepCount(), 2);

  // Cancel in the box is the way out: like a cancelled scan, the window
  // closes without showing.
  ScriptedScanner stuck;
  stuck.then(Failure::of(err::ScannerBusy));
  ScannerWindow window(context, stuck);
  // Drops the two prompts recorded above, so that the count at the end covers this window alone.
  prompter.clear();
  prompter.answer(Answer::Cancel);
  // Nothing here would close the window if it opened, so exec has to return by itself after the
  // refused retry.
  EXPECT_EQ(window.exec(), QDialog::Rejected);
  EXPECT_EQ(stuck.scans, 1);
  EXPECT_EQ(prompter.calls().size(), 1u);
}

TEST_F(ScannerWindowTest, ACancelledScanClosesTheWindowWithoutAMessage) {
  ScriptedScanner device;
  device.then(Failure::of(err::ScanCancelled));
  ScannerWindow window(context, device);
  EXPECT_EQ(window.exec(), QDialog::Rejected);
  EXPECT_EQ(device.scans, 1);
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(prompter.calls().empty());

  // Cancel in the progress dialog stops the scan the same way.
  QImage scan(40, 20, QImage::Format_RGB32);
  scan.fill(Qt::white);
  ScriptedScanner slow;
  slow.then(scan);
  // Called after the report of 10 and before that of 50. Cancelling the open progress dialog in
  // between makes the second report return false, and the device then answers ScanCancelled and
  // leaves the queued picture untouched.
  slow.betweenProgress = [] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* progress = qobject_cast<QProgressDialog*>(widget)) progress->cancel();
  };
  ScannerWindow second(context, slow);
  EXPECT_EQ(second.exec(), QDialog::Rejected);
  EXPECT_FALSE(second.controller().hasScan());
  EXPECT_TRUE(prompter.calls().empty());
}

// Notes whether a progress box was still open when a message came up.
class ProgressWatchingPrompter : public ScriptedPrompter {
 public:
  // Looks before passing the message on. Qt's list of top-level widgets includes hidden ones, so a
  // progress box that was merely hidden would count as well. The flag stays set once it has been
  // raised.
  Answer message(const QString& title, const QString& text, MessageIcon icon, Buttons buttons) override {
    for (QWidget* widget : QApplication::topLevelWidgets())
      progressUnderMessage = progressUnderMessage || qobject_cast<QProgressDialog*>(widget);
    return ScriptedPrompter::message(title, text, icon, buttons);
  }
  bool progressUnderMessage = false;
};

TEST_F(ScannerWindowTest, FailuresAreReportedWithTheProgressGoneAndNoWindowOpens) {
  struct FailureCase {
    Failure failure;
    QString title;
  };
  // The error number decides the title: a scanner failure is reported as #1 and a file access
  // error as #2.
  const FailureCase cases[] = {
      {Failure::of(err::ScannerFailure, QStringLiteral("Error during device I/O")),
       QStringLiteral("UNEXPECTED ERROR! (GLYPHW10: Scanner #1)")},
      {Failure::of(err::PathFileAccess), QStringLiteral("UNEXPECTED ERROR! (GLYPHW10: Scanner #2)")},
  };
  for (const FailureCase& c : cases) {
    ProgressWatchingPrompter watching;
    // The context of the fixture is tied to its own prompter, so the watching one needs a context
    // of its own. Both still share the desktop and the values.
    AppContext failing{watching, desktop, values};
    ScriptedScanner device;
    device.then(c.failure);
    ScannerWindow window(failing, device);
    EXPECT_EQ(window.exec(), QDialog::Rejected);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(watching.calls().size(), 1u);
    EXPECT_EQ(watching.lastCall().title, c.title);
    EXPECT_EQ(watching.lastCall().text, c.failure.text);
    EXPECT_EQ(watching.lastCall().icon, MessageIcon::Critical);
    EXPECT_FALSE(watching.progressUnderMessage);
  }
}

TEST_F(ScannerWindowTest, KeepsItsPlaceInTwips) {
  QImage scan(40, 20, QImage::Format_RGB32);
  scan.fill(Qt::white);
  // A pixel is 15 twips here, so 1500 and 750 place the window at (100, 50). Moving it to (120,
  // 80) has to store 1800 and 1200.
  settings::write(settings::ScanningLeft, QStringLiteral("1500"));
  settings::write(settings::ScanningTop, QStringLiteral("750"));
  ScriptedScanner device;
  device.then(scan);
  ScannerWindow window(context, device);
  // Polls until the window shows: the scan lets events run before that.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &window, [&] {
    if (!window.isVisible()) return;
    // The timer is stopped first so that the move and the click happen only once, even if events
    // run during them.
    poll.stop();
    EXPECT_EQ(window.pos(), QPoint(100, 50));
    window.move(120, 80);
    // Leaves exec through Cancel, which must store the position too.
    window.cancelButton().click();
  });
  poll.start(10);
  EXPECT_EQ(window.exec(), QDialog::Rejected);
  EXPECT_EQ(settings::read(settings::ScanningLeft), QStringLiteral("1800"));
  EXPECT_EQ(settings::read(settings::ScanningTop), QStringLiteral("1200"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Scanner Input"));
}

}  // namespace
}  // namespace gw
