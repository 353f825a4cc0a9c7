// The print preview window on a PDF printer: what it shows, its refusals,
// the boxes through their widgets, the drag on the page and the print.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <QToolButton>

#include "PdfPages.h"
#include "ScanBomb.h"
#include "TestEnvironment.h"
#include "PrintFixtures.h"
#include "ScriptedPrompter.h"
#include "print/PreviewPage.h"
#include "print/PrintPreviewWindow.h"
#include "print/PrinterChoice.h"
#include "settings/Settings.h"

namespace gw {
namespace {

// Each test starts with a 300 dpi PDF printer already in the shared PrinterChoice. Tests that need
// another paper, orientation or copy count change it through the printer pointer before loading
// the window.
class PreviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto pdf = test::pdfPrinter(pdfPath(), 300);
    // The pointer is taken before the move, which leaves pdf empty. It owns nothing: PrinterChoice
    // holds the printer from here on, and the pointer is good only as long as that printer is
    // kept.
    printer = pdf.get();
    printers.use(std::move(pdf));
  }
  QString pdfPath() const { return folder.filePath(QStringLiteral("preview.pdf")); }
  static QImage redImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
  }
  // The window is returned unloaded, so a test can still decide when load runs and what is set up
  // before it. The screen twips are set here for all windows made from an image.
  std::unique_ptr<PrintPreviewWindow> window(const QImage& image) {
    auto made = std::make_unique<PrintPreviewWindow>(context, printers, image);
    made->setScreenTwips(15, 15);
    return made;
  }

  QTemporaryDir folder;
  SharedValues values;
  Desktop desktop;
  ScriptedPrompter prompter;
  AppContext context{prompter, desktop, values};
  PrinterChoice printers;
  QPrinter* printer = nullptr;
};

// Made from a file, the preview shows that it is busy while the decoding
// helper works, then the picture; "Cancel" while it is busy closes the
// window and stops the helper at once.
TEST_F(PreviewWindowTest, MadeFromAFileShowsThePictureOnceDecoded) {
  const QString path = folder.filePath(QStringLiteral("red.png"));
  ASSERT_TRUE(redImage(400, 200).save(path));
  PrintPreviewWindow preview(context, printers, path);
  preview.setScreenTwips(15, 15);
  bool busySeen = false;
  QTimer check;
  // exec blocks until the window closes, so the checks run from a timer inside its event loop.
  // Ticks before the window is visible are skipped.
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (!preview.isVisible()) return;
    if (preview.page()->message().startsWith(QLatin1String("Reading red.png"))) busySeen = true;
    // An enabled print button is the sign that the picture has arrived. The click then ends exec,
    // which would otherwise keep waiting for a user.
    if (preview.printButton()->isEnabled()) preview.cancelButton()->click();
  });
  check.start(5);
  EXPECT_EQ(preview.exec(), QDialog::Rejected);
  EXPECT_TRUE(busySeen);
  EXPECT_EQ(preview.box(PreviewBox::Width)->text().isEmpty(), false);
  EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(PreviewWindowTest, CancelledWhileBusyStopsTheDecodeAtOnce) {
  const QString bomb =
      test::writeFile(folder.filePath(QStringLiteral("bomb.jpg")), test::scanBombJpeg(QSize(2048, 2048), 10000));
  PrintPreviewWindow preview(context, printers, bomb);
  preview.setScreenTwips(15, 15);
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    // Counts only while the window is visible and clicks on the fifth tick alone, about 50 ms
    // after showing. The decoding must still be running by then, which the disabled print button
    // confirms afterwards.
    if (preview.isVisible() && ++ticks == 5) preview.cancelButton()->click();
  });
  tick.start(10);
  EXPECT_EQ(preview.exec(), QDialog::Rejected);
  EXPECT_GE(ticks, 5);
  EXPECT_FALSE(preview.printButton()->isEnabled());
  EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(PreviewWindowTest, ShowsThePrinterAndTheImageSize) {
  printer->setCopyCount(3);
  auto preview = window(redImage(400, 200));
  ASSERT_TRUE(preview->load());
  EXPECT_EQ(preview->windowTitle(), QStringLiteral("Print Preview"));
  EXPECT_EQ(preview->printerLabel()->text(), pdfPath());
  EXPECT_EQ(preview->resolutionLabel()->text(), QStringLiteral("300"));
  EXPECT_EQ(preview->copiesLabel()->text(), QStringLiteral("3"));
  EXPECT_EQ(preview->orientationLabel()->text(), QStringLiteral("Portrait"));
  // 7.5 by 10.5 inches at 300 dpi are 2250 by 3150 dots. Fitting the 2250 into 170 page pixels
  // gives the scale checked below, and 3150 times that scale gives the page height of 238.
  EXPECT_EQ(preview->paperSizeLabel()->text(), QStringLiteral("7.5\" x 10.5\""));
  EXPECT_EQ(preview->box(PreviewBox::Width)->text(), QStringLiteral("400"));
  EXPECT_EQ(preview->box(PreviewBox::Height)->text(), QStringLiteral("200"));
  EXPECT_DOUBLE_EQ(preview->model().scale(), 170.0 / 2250.0);
  // The page has the printable area's shape; the picture takes the share
  // of it that it prints at (400 dots of 2250 across).
  EXPECT_EQ(preview->page()->size(), QSize(170, 238));
  EXPECT_NEAR(preview->page()->imageRect().width() / 170.0, 400.0 / 2250.0, 1e-9);
  EXPECT_TRUE(preview->page()->message().isEmpty());
  EXPECT_TRUE(preview->printButton()->isEnabled());
  EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(PreviewWindowTest, LandscapeSwapsThePage) {
  printer->setPageOrientation(QPageLayout::Landscape);
  auto preview = window(redImage(10, 10));
  ASSERT_TRUE(preview->load());
  EXPECT_EQ(preview->orientationLabel()->text(), QStringLiteral("Landscape"));
  EXPECT_EQ(preview->paperSizeLabel()->text(), QStringLiteral("10.5\" x 7.5\""));
  // The shorter side keeps its 170 pixels when the page is turned and the longer one its 238, so
  // the scale is the same as in portrait.
  EXPECT_EQ(preview->page()->size(), QSize(238, 170));
  EXPECT_DOUBLE_EQ(preview->model().scale(), 170.0 / 2250.0);
}

TEST_F(PreviewWindowTest, NoImageOrNoPrinterIsTold) {
  auto preview = window(QImage());
  EXPECT_FALSE(preview->load());
  EXPECT_EQ(prompter.lastCall().title, QStringLiteral("WARNING"));
  EXPECT_EQ(prompter.lastCall().text, QStringLiteral("No current image to print!"));
  EXPECT_EQ(prompter.lastCall().icon, MessageIcon::Warning);
  EXPECT_EQ(desktop.beepCount(), 1);
  EXPECT_EQ(preview->exec(), QDialog::Rejected);  // closes without showing

  // Without a printer the window says so itself, and shows the picture's
  // size and the stored place, with nothing to print to.
  PrinterChoice none;
  std::unique_ptr<QPrinter> later;
  // The callback hands over whatever later holds at that moment. While it is null a lookup finds
  // no printer; once the test fills it, the next lookup takes the printer out, and only that one
  // lookup gets it.
  none.setSystemPrinters([&] { return std::move(later); });
  PrintPreviewWindow bare(context, none, redImage(5, 4));
  bare.setScreenTwips(15, 15);
  // A lacking printer does not make load fail as a lacking picture does: the window still opens
  // with the picture's size, and only printing is barred.
  EXPECT_TRUE(bare.load());
  EXPECT_EQ(prompter.lastCall().title, QStringLiteral("PRINT ERROR"));
  EXPECT_EQ(prompter.lastCall().text, QStringLiteral("Unable to open default printer"));
  EXPECT_EQ(bare.printerLabel()->text(), QStringLiteral("none"));
  EXPECT_EQ(bare.resolutionLabel()->text(), QStringLiteral("-"));
  EXPECT_TRUE(bare.page()->message().startsWith(QStringLiteral("Unable to open default printer")));
  EXPECT_EQ(bare.page()->size(), QSize(170, 238));
  EXPECT_EQ(bare.box(PreviewBox::Width)->text(), QStringLiteral("5"));
  EXPECT_EQ(bare.box(PreviewBox::Height)->text(), QStringLiteral("4"));
  EXPECT_FALSE(bare.printButton()->isEnabled());

  // "Print Settings" with still no printer says so once, not twice.
  const size_t before = prompter.calls().size();
  bare.printSettingsButton()->click();
  ASSERT_EQ(prompter.calls().size(), before + 1);
  EXPECT_EQ(prompter.lastCall().text, QStringLiteral("Unable to open default printer"));

  // A printer added meanwhile is found by the next "Print Settings".
  later = test::pdfPrinter(folder.filePath(QStringLiteral("later.pdf")), 600);
  bare.printSettingsButton()->click();
  // The total has not moved, so the click that finds the new printer takes it over without any
  // prompt, the setup dialog included.
  EXPECT_EQ(prompter.calls().size(), before + 1);
  EXPECT_EQ(bare.resolutionLabel()->text(), QStringLiteral("600"));
  EXPECT_TRUE(bare.page()->message().isEmpty());
  EXPECT_TRUE(bare.printButton()->isEnabled());
}

TEST_F(PreviewWindowTest, OtherPapersAreAskedAtEveryLoadAndSettingsReload) {
  printer->setPageSize(QPageSize(QPageSize::A4));
  // The two answers are the A4 width and height in inches, asked for during load because this
  // paper is not Letter. They must be queued before load, in the order of the questions.
  prompter.type(QStringLiteral("8.27")).type(QStringLiteral("11.69"));
  auto preview = window(redImage(640, 480));
  ASSERT_TRUE(preview->load());
  EXPECT_EQ(preview->paperSizeLabel()->text(), QStringLiteral("8.27\" x 11.69\""));

  preview->box(PreviewBox::Width)->setText(QStringLiteral("100"));
  // The script answers the setup dialog first and then the two size questions. With the two from
  // the first load that makes five calls, the setup being at index 2. Cancelling both questions
  // brings the size back to 7.5 by 10.5 and not to the earlier answers.
  prompter.acceptPrintSetup().cancel().cancel();
  preview->printSettingsButton()->click();
  EXPECT_EQ(prompter.calls().size(), 5u);
  EXPECT_EQ(prompter.calls()[2].kind, PromptCall::Kind::PrintSetup);
  EXPECT_EQ(preview->paperSizeLabel()->text(), QStringLiteral("7.5\" x 10.5\""));
  // The unsaved width is back to the image's.
  EXPECT_EQ(preview->box(PreviewBox::Width)->text(), QStringLiteral("640"));
}

TEST_F(PreviewWindowTest, BoxesWorkThroughTheirWidgets) {
  // The step is read when the window loads, so it has to be stored before that.
  settings::write(settings::SpinIncrement, QStringLiteral("10"));
  auto preview = window(redImage(640, 480));
  ASSERT_TRUE(preview->load());
  preview->show();

  preview->box(PreviewBox::Left)->setText(QStringLiteral("-5"));
  EXPECT_EQ(preview->box(PreviewBox::Left)->text(), QStringLiteral("0"));
  EXPECT_EQ(settings::read(settings::PrintLeft), QStringLiteral("0"));

  // The click only turns the ratio on; the height follows when the width is next edited. 640 over
  // 480 is held in single precision, hence not an even 240 for a width of 320.
  preview->keepRatioBox()->click();
  EXPECT_EQ(settings::read(settings::PreserveRatio), QStringLiteral("1"));
  preview->box(PreviewBox::Width)->setText(QStringLiteral("320"));
  EXPECT_EQ(preview->box(PreviewBox::Height)->text(), QStringLiteral("239.999992847443"));

  preview->spinButton(PreviewBox::Top, true)->click();  // Top is empty: nothing
  EXPECT_EQ(preview->box(PreviewBox::Top)->text(), QString());
  preview->spinButton(PreviewBox::Left, true)->click();
  EXPECT_EQ(preview->box(PreviewBox::Left)->text(), QStringLiteral("10"));

  preview->ditheredBox()->click();
  // One click has to reach two places, the shared value and the stored setting.
  EXPECT_TRUE(values.ditheredPainting);
  EXPECT_EQ(settings::read(settings::ColorOpt), QStringLiteral("1"));

  // Enter in a box is swallowed: the window stays open.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent delivers the key straight to the box and returns when it has been handled, so the
  // window's state can be checked on the next line without running an event loop.
  QCoreApplication::sendEvent(preview->box(PreviewBox::Width), &enter);
  EXPECT_TRUE(preview->isVisible());
}

TEST_F(PreviewWindowTest, DraggingTheImageMovesIt) {
  auto preview = window(redImage(400, 400));
  ASSERT_TRUE(preview->load());
  preview->show();
  // The image covers 0,0 to about 30,30 on the page; grab it at 5,5 and
  // drop it 20 pixels right and 10 down.
  PreviewPage* page = preview->page();
  QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QTest::mouseMove(page, QPoint(25, 15));
  QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, QPoint(25, 15));
  // Only the pointer's travel counts, not where the image was grabbed: 25 less 5 is 20 pixels, and
  // 20 times 2250 / 170 is about 264.70588 dots. The last digit differs because the value passes
  // through single precision. The 10 pixels down give 132.35294.
  EXPECT_EQ(preview->box(PreviewBox::Left)->text(), QStringLiteral("264.70587"));
  EXPECT_EQ(preview->box(PreviewBox::Top)->text(), QStringLiteral("132.35294"));
  EXPECT_EQ(settings::read(settings::PrintLeft), QStringLiteral("264.70587"));
}

TEST_F(PreviewWindowTest, PrintDrawsTheImageWhereTheBoxesSay) {
  auto preview = window(redImage(40, 20));
  ASSERT_TRUE(preview->load());
  // The boxes count in printer dots, so at 300 dpi the image starts one inch from the left and two
  // from the top. The 40 by 20 picture is stretched to 400 by 200, which shows that the boxes and
  // not the picture's own size decide.
  preview->box(PreviewBox::Left)->setText(QStringLiteral("300"));
  preview->box(PreviewBox::Top)->setText(QStringLiteral("600"));
  preview->box(PreviewBox::Width)->setText(QStringLiteral("400"));
  preview->box(PreviewBox::Height)->setText(QStringLiteral("200"));
  preview->show();
  preview->printButton()->click();
  EXPECT_EQ(preview->result(), QDialog::Accepted);
  EXPECT_FALSE(preview->isVisible());

  ASSERT_EQ(test::pdfPageCount(pdfPath()), 1);
  // 75 dpi: 4 dots a pixel, so the image covers 75,150 to 175,200.
  const QImage page = test::pdfPageImage(pdfPath(), 1, 75);
  // The thresholds leave room for small colour changes in the PDF and its rendering. Checking
  // green as well is what tells red from the white paper, whose red is high too.
  auto red = [&page](int x, int y) { return page.pixelColor(x, y).red() > 200 && page.pixelColor(x, y).green() < 60; };
  // The probes lie two or three pixels inside two opposite corners and just outside the left and
  // bottom edges, so a shift or a wrong size of a few pixels is noticed.
  EXPECT_TRUE(red(77, 152));
  EXPECT_TRUE(red(173, 198));
  EXPECT_FALSE(red(72, 175));
  EXPECT_FALSE(red(125, 203));
  EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(PreviewWindowTest, CancelPrintsNothing) {
  auto preview = window(redImage(40, 20));
  ASSERT_TRUE(preview->load());
  preview->show();
  preview->cancelButton()->click();
  EXPECT_EQ(preview->result(), QDialog::Rejected);
  // Giving the printer a file name creates no file, so one at this path would mean that a job had
  // been started.
  EXPECT_FALSE(QFile::exists(pdfPath()));
}

}  // namespace
}  // namespace gw
