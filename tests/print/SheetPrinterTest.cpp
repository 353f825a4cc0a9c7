// The sheet printer driven into PDF files and read back with poppler-utils.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "PdfPages.h"
#include "album/InProcessThumbnails.h"
#include "FaultInjection.h"
#include "PrintFixtures.h"
#include "TestEnvironment.h"
#include "ScriptedPrompter.h"
#include "print/SheetLayout.h"
#include "print/SheetPrinter.h"

namespace gw {
namespace {

using test::ListSource;
using test::PdfPage;

// At 600 dots per inch a dot is 0.12 points.
constexpr double kPointsPerDot = 72.0 / 600.0;
// The one-digit hour, minute and second are fixed, so the date in the headers is the same on every
// run.
const QDateTime kMoment(QDate(2026, 12, 21), QTime(8, 5, 9));

// The case names of the suites run both ways.
std::string sourceName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "ThumbnailSource" : "InProcess";
}

// Prints a listing from a temporary folder into sheet.pdf there. A test fills the source, changes
// values.print if it needs to, and calls printed(), which works the layout out afresh from those
// values and reads the words back.
class SheetPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Captions on, scale 1, first cell at 300,600 dots, captions 0,210 from their cell, a pitch of
    // 400 by 500, then 5 cells a line and 2 lines a page. The positions expected in the tests
    // below come from these numbers.
    values.print = {true, 1, 300, 600, 0, 210, 400, 500, 5, 2};
    source.folder_ = folder.path();
    // Without the fixed clock the headers would carry the present time and not match headerText.
    sheet.setClock([] { return kMoment; });
    sheet.setTitleHandler([this](const QString& title) { titles << title; });
    printer = test::pdfPrinter(pdfPath());
  }

  QString pdfPath() const { return folder.filePath(QStringLiteral("sheet.pdf")); }

  // n solid images img00.png ... in distinct colours.
  void listImages(int n) {
    // Names are appended, so a test that lists images twice has to clear names_ first, while
    // shown_ is set to the new count alone.
    for (int i = 0; i < n; ++i) {
      const QString name = QStringLiteral("img%1.png").arg(i, 2, 10, QLatin1Char('0'));
      test::makeImage(folder.filePath(name), colorOf(i));
      source.names_ << name;
    }
    source.shown_ = n;
  }
  static QColor colorOf(int i) { return QColor::fromHsv((i * 29) % 360, 255, 200); }

  // The layout exactly as held, cells 32 pixels of a 15-twip screen.
  SheetLayoutInUse given() {
    // Needs the printer made in SetUp, because the cell size depends on its resolution.
    return fitSheetLayout(values.print, LayoutChoice::all(), sheetDeviceOf(*printer, 15, 15));
  }

  std::vector<PdfPage> printed() {
    // A failed print is recorded but does not stop here, so the caller still gets whatever pages
    // can be read.
    EXPECT_TRUE(sheet.print(printer.get(), given()));
    return test::pdfWords(pdfPath());
  }

  // The order matters: the context is built from the prompter, desktop and values, and the sheet
  // from the context and source, so each must be declared before what uses it.
  QTemporaryDir folder;
  SharedValues values;
  Desktop desktop;
  ScriptedPrompter prompter;
  AppContext context{prompter, desktop, values};
  ListSource source;
  SheetPrinter sheet{context, source};
  std::unique_ptr<QPrinter> printer;
  QStringList titles;
};

::testing::AssertionResult near(const test::PdfWord* word, double x, double y, double tolerance = 2.0) {
  // A word that was not found fails with a message instead of being dereferenced. The default
  // tolerance of 2 points is about 17 dots at 600 dots per inch.
  if (!word) return ::testing::AssertionFailure() << "word missing";
  if (std::abs(word->box.left() - x) > tolerance || std::abs(word->box.top() - y) > tolerance)
    return ::testing::AssertionFailure() << "at " << word->box.left() << "," << word->box.top() << " not " << x << ","
                                         << y;
  return ::testing::AssertionSuccess();
}

// PDF rendering rounds colours by a step or two.
bool closeTo(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

// The header has runs of spaces, which simplified() reduces to one, as in the page text put
// together from single words.
QString headerText(int page, const QString& tail = QString()) {
  return sheetHeaderLine(SheetMode::Listing, page, generalDateTime(kMoment)).simplified() + tail;
}

TEST(SheetLayoutTest, CellSizeFollowsScreenAndPrinterResolution) {
  struct Case {
    double screen, printer;
    int scale, side;
  };
  // A side is 32 screen pixels carried over to printer dots: 32 * 15 / 2.4 = 200, and 32 * 12 /
  // 4.8 = 80. The scale multiplies that.
  for (const Case& c : {Case{15, 2.4, 1, 200}, Case{15, 2.4, 2, 400}, Case{15, 4.8, 1, 100}, Case{15, 4.8, 3, 300},
                        Case{15, 1.2, 1, 400}, Case{12, 4.8, 1, 80}})
    EXPECT_EQ(sheetCellSize(c.screen, c.screen, c.printer, c.printer, c.scale), QSize(c.side, c.side))
        << c.screen << "/" << c.printer << " x" << c.scale;
  // The axes are worked out separately, so a printer with unequal resolutions gets a cell that is
  // not square in dots.
  EXPECT_EQ(sheetCellSize(15, 15, 2.4, 4.8, 1), QSize(200, 100));
}

// The root folder already ends in a slash, as may any other folder, and neither may yield two.
TEST(SheetLayoutTest, EntryPathsGetOneSlash) {
  EXPECT_EQ(sheetEntryPath(QStringLiteral("/"), QStringLiteral("a.ico")), QStringLiteral("/a.ico"));
  EXPECT_EQ(sheetEntryPath(QStringLiteral("/home/me"), QStringLiteral("a.ico")), QStringLiteral("/home/me/a.ico"));
  EXPECT_EQ(sheetEntryPath(QStringLiteral("/home/me/"), QStringLiteral("a.ico")), QStringLiteral("/home/me/a.ico"));
}

TEST(SheetLayoutTest, HeaderAndCaptionTexts) {
  EXPECT_EQ(sheetHeaderLine(SheetMode::Listing, 12, QStringLiteral("D T")),
            QStringLiteral("Glyphwork 95 - v.2.02 (Page 12)  [D T]"));
  EXPECT_EQ(sheetHeaderLine(SheetMode::Program, 1, QStringLiteral("D T"), QStringLiteral("/p/a.dll")),
            QStringLiteral("Glyphwork 95 - v.2.02 (Page 1)  [D T]    /p/a.dll"));
  // Listing captions take an index from 0 and show it from 1, whereas programCaption prints the
  // number it is given.
  EXPECT_EQ(listingCaption(6, QStringLiteral("sunset.bmp")), QStringLiteral("7:sunset.bmp"));
  EXPECT_EQ(programCaption(1), QStringLiteral("icon 1"));
  EXPECT_EQ(sheetProgressTitle(3, 60), QStringLiteral("Printing icon 3 in 60..."));
}

TEST(SheetLayoutTest, CursorWrapsRowsAndPages) {
  // Two cells a line and two lines a page, so the fifth cell is the first of page 2 and returns to
  // the offsets 10,20.
  PrintLayout layout{false, 1, 10, 20, 0, 0, 100, 50, 2, 2};
  SheetCursor cursor(layout);
  std::vector<std::pair<QPoint, int>> cells;
  bool broke = false;
  for (int i = 0; i < 5; ++i) {
    cells.push_back({cursor.cell(), cursor.page()});
    // Only the answer of the last call is kept. That call moves from the first to the second cell
    // of page 2, with no page change.
    broke = cursor.advance();
  }
  const std::vector<std::pair<QPoint, int>> expected{
      {{10, 20}, 1}, {{110, 20}, 1}, {{10, 70}, 1}, {{110, 70}, 1}, {{10, 20}, 2}};
  EXPECT_EQ(cells, expected);
  EXPECT_FALSE(broke);
}

// The refusal comes before any output: one warning, one beep and no PDF file.
TEST_F(SheetPrinterTest, EmptyAlbumPrintsNothing) {
  EXPECT_FALSE(sheet.print(printer.get(), given()));
  ASSERT_EQ(prompter.calls().size(), 1u);
  EXPECT_EQ(prompter.lastCall().title, QStringLiteral("PRINT ERROR"));
  EXPECT_EQ(prompter.lastCall().text, QStringLiteral("Nothing to print."));
  EXPECT_EQ(prompter.lastCall().icon, MessageIcon::Warning);
  EXPECT_EQ(desktop.beepCount(), 1);
  EXPECT_FALSE(QFile::exists(pdfPath()));
}

TEST_F(SheetPrinterTest, NoPrinterIsToldNotSilent) {
  // One image is listed so that an empty album cannot be the reason for the refusal. The layout
  // still comes from the fixture's printer; only print() gets null.
  listImages(1);
  EXPECT_FALSE(sheet.print(nullptr, given()));
  ASSERT_EQ(prompter.calls().size(), 1u);
  EXPECT_EQ(prompter.lastCall().title, QStringLiteral("PRINT ERROR"));
  EXPECT_EQ(prompter.lastCall().text, QStringLiteral("Unable to open default printer"));
}

TEST_F(SheetPrinterTest, PageCountsFollowTheLayout) {
  // 5 per line, 2 lines: a page holds 10; a full last page starts a
  // further page holding the header only.
  struct Case {
    int images, pages;
    bool lastPageHeaderOnly;
  };
  // Ten images fill page 1 exactly and open page 2, which carries its header and nothing else; an
  // eleventh puts a cell on that same page 2.
  for (const Case& c :
       {Case{1, 1, false}, Case{9, 1, false}, Case{10, 2, true}, Case{11, 2, false}, Case{20, 3, true}}) {
    SCOPED_TRACE(c.images);
    source.names_.clear();
    listImages(c.images);
    // The earlier PDF is removed so that a print that writes nothing cannot pass with the pages of
    // the previous case.
    QFile::remove(pdfPath());
    const std::vector<PdfPage> pages = printed();
    ASSERT_EQ(int(pages.size()), c.pages);
    EXPECT_EQ(test::pdfPageCount(pdfPath()), c.pages);
    EXPECT_EQ(pages.back().text() == headerText(c.pages), c.lastPageHeaderOnly) << pages.back().text().toStdString();
  }
}

TEST_F(SheetPrinterTest, SecondPageStartsAtTheOffsetsWithItsHeaderAtTheOrigin) {
  listImages(11);
  const std::vector<PdfPage> pages = printed();
  ASSERT_EQ(pages.size(), 2u);

  EXPECT_TRUE(pages[0].text().startsWith(headerText(1))) << pages[0].text().toStdString();
  // Only page 1 has its header moved in, to 300,100 dots, which is 36,12 points; later pages start
  // theirs at the corner.
  EXPECT_TRUE(near(pages[0].find(QStringLiteral("Glyphwork")), 300 * kPointsPerDot, 100 * kPointsPerDot));
  EXPECT_TRUE(near(pages[1].find(QStringLiteral("Glyphwork")), 0, 0));
  EXPECT_TRUE(pages[1].text().startsWith(headerText(2)));

  // Captions at the cell plus the caption offsets: row 2 of page 1, then
  // image 11 back at the image offsets.
  EXPECT_TRUE(near(pages[0].find(QStringLiteral("1:img00.png")), 300 * kPointsPerDot, 810 * kPointsPerDot));
  // The fifth cell of a line starts at 300 + 4 * 400 = 1900 dots, and a caption in row 1 stands at
  // 600 + 210 = 810.
  EXPECT_TRUE(near(pages[0].find(QStringLiteral("5:img04.png")), 1900 * kPointsPerDot, 810 * kPointsPerDot));
  // The sixth image wraps to the second row: 600 + 500 + 210 = 1310 dots.
  EXPECT_TRUE(near(pages[0].find(QStringLiteral("6:img05.png")), 300 * kPointsPerDot, 1310 * kPointsPerDot));
  EXPECT_TRUE(near(pages[1].find(QStringLiteral("11:img10.png")), 300 * kPointsPerDot, 810 * kPointsPerDot));
  // Image 10 is the last on page 1, so its caption must not be repeated after the break.
  EXPECT_EQ(pages[1].find(QStringLiteral("10:img09.png")), nullptr);

  // The 200-dot cell of image 11, at 75 dpi (8 dots a pixel): from 37.5,75
  // to 62.5,100.
  const QImage page2 = test::pdfPageImage(pdfPath(), 2, 75);
  ASSERT_FALSE(page2.isNull());
  // Two points just inside opposite corners show that the picture fills its cell; the white points
  // after them lie just beyond its right, lower and left edges.
  EXPECT_TRUE(closeTo(page2.pixelColor(39, 77), colorOf(10)));
  EXPECT_TRUE(closeTo(page2.pixelColor(61, 98), colorOf(10)));
  EXPECT_TRUE(closeTo(page2.pixelColor(64, 88), Qt::white));
  EXPECT_TRUE(closeTo(page2.pixelColor(50, 102), Qt::white));
  EXPECT_TRUE(closeTo(page2.pixelColor(35, 88), Qt::white));
}

TEST_F(SheetPrinterTest, ProgressTitlesAndCurrentEntries) {
  listImages(3);
  printed();
  // Titles count from 1 and the entries made current from 0. The closing title puts the window's
  // own name back after the last icon.
  EXPECT_EQ(titles, QStringList({QStringLiteral("Printing icon 1 in 3..."), QStringLiteral("Printing icon 2 in 3..."),
                                 QStringLiteral("Printing icon 3 in 3..."), QStringLiteral("Image Viewer")}));
  EXPECT_EQ(source.current_, (std::vector<qint64>{0, 1, 2}));
}

TEST_F(SheetPrinterTest, CaptionsOffLeavesOnlyHeaders) {
  // Changed before printed(), which reads values.print when it works the layout out.
  values.print.printIconCaption = false;
  listImages(3);
  const std::vector<PdfPage> pages = printed();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].text(), headerText(1));
}

class UnreadableFilesTest : public SheetPrinterTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UnreadableFilesTest, ArePassedOverOrReported) {
  // A file that is not an image (a text file, junk, a broken icon, a cut
  // off picture) is an invalid picture: passed over in silence, its cell
  // empty and its caption kept. A file gone from the folder is reported.
  // The sheet goes on either way. The same whether the pictures are made
  // here or by the album's thumbnail source.
  InProcessThumbnails thumbnails;
  // Without this call the sheet makes the pictures itself; both ways must give the same page and
  // the same single message.
  if (GetParam()) sheet.setThumbnailSource(&thumbnails);
  test::makeImage(folder.filePath(QStringLiteral("a.png")), Qt::blue);
  test::writeFile(folder.filePath(QStringLiteral("b.ico")), QByteArray(40, 'x'));
  test::writeFile(folder.filePath(QStringLiteral("d.png")), QByteArray(40, 'x'));
  test::writeFile(folder.filePath(QStringLiteral("e.txt")), QByteArray("plain text, not a picture\n"));
  // The valid image is read back and rewritten at half its length, so it starts as a proper PNG
  // and then breaks off.
  const QByteArray whole = test::readFile(test::makeImage(folder.filePath(QStringLiteral("f.png")), Qt::red, 200, 200));
  test::writeFile(folder.filePath(QStringLiteral("f.png")), whole.left(whole.size() / 2));
  test::makeImage(folder.filePath(QStringLiteral("g.png")), Qt::blue);
  // c.png is listed but never created; it is the file gone from the folder.
  source.names_ = {QStringLiteral("a.png"), QStringLiteral("b.ico"), QStringLiteral("c.png"), QStringLiteral("d.png"),
                   QStringLiteral("e.txt"), QStringLiteral("f.png"), QStringLiteral("g.png")};
  source.shown_ = source.names_.size();
  const std::vector<PdfPage> pages = printed();

  // Seven entries and one message: the four unreadable files stay silent and only the missing one
  // is reported.
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_EQ(prompter.lastCall().title, QStringLiteral("UNEXPECTED ERROR! (GLYPH1: C_Print)"));
  EXPECT_EQ(prompter.lastCall().icon, MessageIcon::Critical);
  EXPECT_EQ(prompter.lastCall().text, QStringLiteral("File not found"));
  ASSERT_EQ(pages.size(), 1u);
  // Every entry keeps its caption, the missing file included.
  for (int k = 0; k < source.names_.size(); ++k)
    EXPECT_NE(pages[0].find(listingCaption(k, source.names_[k])), nullptr) << k;

  const QImage page = test::pdfPageImage(pdfPath(), 1, 75);
  // Cells at x = 300 + 400 i dots, y = 600 + 500 row: only a.png and
  // g.png show a picture.
  auto cellColor = [&page](int k) { return page.pixelColor(50 + 50 * (k % 5), 87 + 62 * (k / 5)); };
  // Cell 0 covers 300 to 500 dots across, 37.5 to 62.5 pixels at 75 dpi, so x = 50 is its middle.
  // Entry 6 is column 1 of row 1 and is sampled at 100,149.
  EXPECT_TRUE(closeTo(cellColor(0), Qt::blue));
  for (int k : {1, 2, 3, 4, 5}) EXPECT_TRUE(closeTo(cellColor(k), Qt::white)) << k;
  EXPECT_TRUE(closeTo(cellColor(6), Qt::blue));
}

INSTANTIATE_TEST_SUITE_P(InProcessOrThumbnailSource, UnreadableFilesTest, ::testing::Bool(), sourceName);

// A picture whose decoder aborts (libpng, by an injected fault) is an
// undecodable entry: its cell stays empty and the sheet goes on. So is an
// icon whose image is a PNG.
class AbortingDecoderTest : public SheetPrinterTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AbortingDecoderTest, LeavesItsCellEmpty) {
  const QString aborting = QString::fromLatin1(GetParam());
  test::makeImage(folder.filePath(QStringLiteral("a.png")), Qt::blue);
  if (aborting.endsWith(QLatin1String(".ico")))
    ASSERT_TRUE(test::writePngIcon(folder.filePath(aborting)));
  else
    test::makeImage(folder.filePath(aborting), Qt::red);
  test::makeImage(folder.filePath(QStringLiteral("c.png")), Qt::blue);
  source.names_ = {QStringLiteral("a.png"), aborting, QStringLiteral("c.png")};
  source.shown_ = source.names_.size();
  std::vector<PdfPage> pages;
  {
    // The fault is in force only while the sheet prints, and is given the slash and name of the
    // one file, so the pictures before and after it still have to appear.
    const test::InjectedPngAbort fault(QLatin1Char('/') + aborting);
    pages = printed();
  }
  // An aborted decoder counts as an invalid picture, not as an error to show the user.
  EXPECT_TRUE(prompter.messages().empty());
  ASSERT_EQ(pages.size(), 1u);
  const QImage page = test::pdfPageImage(pdfPath(), 1, 75);
  auto cellColor = [&page](int k) { return page.pixelColor(50 + 50 * (k % 5), 87 + 62 * (k / 5)); };
  EXPECT_TRUE(closeTo(cellColor(0), Qt::blue)) << cellColor(0).name().toStdString();
  EXPECT_TRUE(closeTo(cellColor(1), Qt::white)) << cellColor(1).name().toStdString();
  EXPECT_TRUE(closeTo(cellColor(2), Qt::blue)) << cellColor(2).name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(PictureOrIcon, AbortingDecoderTest, ::testing::Values("b.png", "b.ico"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "b.png" itself cannot serve as one.
                           return QString::fromLatin1(info.param).endsWith(QLatin1String(".ico"))
                                      ? std::string("Icon")
                                      : std::string("Picture");
                         });

// A source whose user opens another folder while the first cell goes out
// (the sheet lets window events run).
class FolderChangingSource : public ListSource {
 public:
  // The base class records the entry first, then the listing is swapped once, at entry 0. shown_
  // stays at 3 while names_ shrinks to one name, so a sheet that went back to the source for its
  // second entry would find none there.
  void makeCurrent(qint64 entry) override {
    ListSource::makeCurrent(entry);
    if (entry != 0) return;
    folder_ = otherFolder;
    names_ = {QStringLiteral("zz.png")};
  }
  QString otherFolder;
};

class ListingChangeTest : public SheetPrinterTest, public ::testing::WithParamInterface<bool> {};

// The names and the folder both have to be taken before the first cell goes out: the captions show
// the names were kept, and the colours show the files still came from the first folder.
TEST_P(ListingChangeTest, SheetKeepsTheListingItStartedWith) {
  QTemporaryDir other;
  test::makeImage(other.filePath(QStringLiteral("zz.png")), Qt::green);
  FolderChangingSource changing;
  changing.otherFolder = other.path();
  changing.folder_ = folder.path();
  for (int i = 0; i < 3; ++i) {
    const QString name = QStringLiteral("img%1.png").arg(i);
    test::makeImage(folder.filePath(name), colorOf(i));
    changing.names_ << name;
  }
  changing.shown_ = 3;
  // The fixture's sheet is tied to the fixture's source, so this test builds its own. It has no
  // fixed clock, which is why the header is not compared.
  SheetPrinter own(context, changing);
  InProcessThumbnails thumbnails;
  if (GetParam()) own.setThumbnailSource(&thumbnails);
  ASSERT_TRUE(own.print(printer.get(), given()));

  EXPECT_TRUE(prompter.messages().empty());
  const std::vector<PdfPage> pages = test::pdfWords(pdfPath());
  ASSERT_EQ(pages.size(), 1u);
  for (const char* caption : {"1:img0.png", "2:img1.png", "3:img2.png"})
    EXPECT_NE(pages[0].find(QString::fromLatin1(caption)), nullptr) << caption;
  const QImage page = test::pdfPageImage(pdfPath(), 1, 75);
  // Cells at x = 300 + 400 i dots, y = 600.
  EXPECT_TRUE(closeTo(page.pixelColor(50, 87), colorOf(0)));
  // The third cell starts at 300 + 2 * 400 = 1100 dots, 137.5 pixels at 75 dpi, and has its middle
  // at 150.
  EXPECT_TRUE(closeTo(page.pixelColor(150, 87), colorOf(2)));
}

INSTANTIATE_TEST_SUITE_P(InProcessOrThumbnailSource, ListingChangeTest, ::testing::Bool(), sourceName);

// The extension is in capitals on disk as well as in the listing, and the icon must still be drawn
// rather than passed over.
TEST_F(SheetPrinterTest, IconFilesWithCapitalExtensionPrint) {
  test::makeIcon(folder.filePath(QStringLiteral("RED.ICO")), Qt::red);
  source.names_ = {QStringLiteral("RED.ICO")};
  source.shown_ = 1;
  printed();
  EXPECT_TRUE(prompter.messages().empty());
  EXPECT_TRUE(closeTo(test::pdfPageImage(pdfPath(), 1, 75).pixelColor(50, 87), Qt::red));
}

// Switches the source to the icons of one program file, with a single line of 5 cells on each
// page.
class ProgramSheetTest : public SheetPrinterTest {
 protected:
  void SetUp() override {
    // The base SetUp assigns values.print as a whole, so it must run before the line count is
    // changed.
    SheetPrinterTest::SetUp();
    source.mode_ = SheetMode::Program;
    values.print.linesPerPage = 1;
  }
  bool withLibrary(int icons) {
    // An empty path means the library could not be built, and the tests then skip instead of
    // failing.
    source.program_ = test::makeLibrary(folder.filePath(QStringLiteral("lib")), QStringLiteral("five.dll"), icons);
    source.shown_ = icons;
    return !source.program_.isEmpty();
  }
};

TEST_F(ProgramSheetTest, CaptionsCountIconsAndTheHeaderNamesTheProgram) {
  if (!withLibrary(3)) GTEST_SKIP() << "mingw-w64 binutils missing";
  // A wrong count set beforehand proves that printing itself puts the real number of icons there.
  values.iconCount = 99;
  const std::vector<PdfPage> pages = printed();
  EXPECT_EQ(values.iconCount, 3);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(pages[0].text().contains(QStringLiteral("] icon 1 icon 2 icon 3"))) << pages[0].text().toStdString();
  EXPECT_TRUE(pages[0].text().contains(source.program_));
  EXPECT_TRUE(near(pages[0].find(QStringLiteral("icon")), 300 * kPointsPerDot, 810 * kPointsPerDot));
  EXPECT_TRUE(closeTo(test::pdfPageImage(pdfPath(), 1, 75).pixelColor(50, 87), Qt::red));
}

// The icons are decoded by the decoding helper: one whose decoder aborts
// (libpng on its PNG image, by an injected fault) leaves its cell empty
// and the sheet goes on with the next.
TEST_F(ProgramSheetTest, AnIconWhoseDecoderAbortsLeavesItsCellEmpty) {
  source.program_ = test::writeLibraryThatAborts(folder.path());
  if (source.program_.isEmpty()) GTEST_SKIP() << "mingw-w64 binutils missing";
  source.shown_ = 3;
  std::vector<PdfPage> pages;
  {
    // Covers the printing alone. The marker belongs to one icon of the library, the second, as the
    // white cell between two red ones shows.
    const test::InjectedPngAbort fault(QLatin1Char('/') + test::kLibraryAbortMarker);
    pages = printed();
  }
  EXPECT_TRUE(prompter.messages().empty());
  // The icon that could not be decoded is still counted and still gets its caption.
  EXPECT_EQ(values.iconCount, 3);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(pages[0].text().contains(QStringLiteral("] icon 1 icon 2 icon 3"))) << pages[0].text().toStdString();
  const QImage page = test::pdfPageImage(pdfPath(), 1, 75);
  auto cellColor = [&page](int k) { return page.pixelColor(50 + 50 * k, 87); };
  EXPECT_TRUE(closeTo(cellColor(0), Qt::red)) << cellColor(0).name().toStdString();
  EXPECT_TRUE(closeTo(cellColor(1), Qt::white)) << cellColor(1).name().toStdString();
  EXPECT_TRUE(closeTo(cellColor(2), Qt::red)) << cellColor(2).name().toStdString();
}

// A file that is no program is reported once; no cell is drawn.
TEST_F(ProgramSheetTest, AFileThatIsNoProgramIsReported) {
  source.program_ = test::writeFile(folder.filePath(QStringLiteral("plain.dll")), "plain text");
  source.shown_ = 1;
  values.iconCount = 0;
  sheet.print(printer.get(), given());
  // The report is made once for the whole file, not once for each icon.
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_EQ(prompter.messages()[0].icon, MessageIcon::Critical);
}

TEST_F(ProgramSheetTest, FullLastPageEndsEarlyOnlyWithCaptions) {
  if (!withLibrary(5)) GTEST_SKIP() << "mingw-w64 binutils missing";
  struct Case {
    bool captions;
    int pages;
  };
  // Five icons fill the only line of page 1. With captions the sheet stops there; without them it
  // goes on to a second page, as a listing does when its last page is full.
  for (const Case& c : {Case{true, 1}, Case{false, 2}}) {
    values.print.printIconCaption = c.captions;
    // The title handler only appends, so the titles of the first case would otherwise be counted
    // in the second.
    titles.clear();
    EXPECT_EQ(int(printed().size()), c.pages) << c.captions;
    // The early end skips the fifth progress title, not the closing one.
    EXPECT_EQ(titles.size(), c.captions ? 5 : 6);
    EXPECT_EQ(titles.last(), QStringLiteral("Image Viewer"));
  }
}

}  // namespace
}  // namespace gw
