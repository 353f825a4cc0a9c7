// The SANE scanner against SANE's own virtual "test" scanner; each scan
// runs in a child of the test (see ForkedSaneScanner.h).

#include <gtest/gtest.h>

#include <QSet>

#include "ForkedSaneScanner.h"
#include "ScannerTestSupport.h"
#include "icons/scanner/SaneScanner.h"

namespace gw {
namespace {

using test::ForkedSaneScanner;
using test::SaneTestScanner;

// Takes the base list by value, so a caller such as the loop over the forms can extend the same
// list again and again without changing it.
QList<ScanOption> withOptions(QList<ScanOption> options, const QList<ScanOption>& more) {
  options.append(more);
  return options;
}

// Uses SaneScanner directly: listing starts no reader thread, so it needs no child process.
TEST(SaneScanner, ListsTheVirtualScanners) {
  const SaneTestScanner sane;
  SaneScanner scanner;
  const Outcome<QList<ScannerSource>> sources = scanner.sources();
  ASSERT_TRUE(sources.ok()) << sources.failure().text.toStdString();
  // Must stop the test on a mismatch, since at(0) and at(1) below need both entries.
  ASSERT_EQ(sources->size(), 2);
  EXPECT_EQ(sources->at(0).name, QStringLiteral("test:0"));
  EXPECT_EQ(sources->at(1).name, QStringLiteral("test:1"));
  EXPECT_EQ(sources->at(0).displayText(), QStringLiteral("Noname frontend-tester (test:0)"));
}

TEST(SaneScanner, ScansTheSamePictureInEveryTransferForm) {
  const SaneTestScanner sane;
  const QList<ScanOption> colour = SaneTestScanner::options();
  ForkedSaneScanner plain(colour);
  int calls = 0;
  int lastPercent = -2;
  // Runs twice over: first in the child, on the child's own copies of calls and lastPercent, then
  // here as the recorded percents are replayed. Only the replay changes the counters checked
  // below. Starting lastPercent at -2 lets a first percent of -1 or 0 pass.
  const Outcome<QImage> reference = plain.scan(QStringLiteral("test:0"), [&](int percent) {
    ++calls;
    EXPECT_GE(percent, lastPercent);
    lastPercent = percent;
    return true;
  });
  ASSERT_TRUE(reference.ok()) << reference.failure().text.toStdString();
  // 80 / 25.4 * 50 is 157.5 and 100 / 25.4 * 50 is 196.9; both are cut down, not rounded.
  EXPECT_EQ(reference->size(), QSize(157, 196));  // 80 x 100 mm at 50 dpi
  EXPECT_GT(calls, 0);
  // A pattern, not a plain picture.
  QSet<QRgb> colours;
  // Samples every third row of the middle column. A picture of one colour would equal the
  // reference even with its rows or channels mixed up, so the comparisons below need a varied one.
  for (int y = 0; y < reference->height(); y += 3) colours.insert(reference->pixel(78, y));
  EXPECT_GT(colours.size(), 2);

  struct Form {
    const char* name;
    QList<ScanOption> options;
  };
  // These options change how the data arrives, not what is scanned, so each result must equal the
  // reference pixel for pixel.
  const Form forms[] = {
      {"three pass", {{"three-pass", true}}},
      {"small reads", {{"read-limit", true}, {"read-limit-size", 1000}}},
  };
  for (const Form& form : forms) {
    ForkedSaneScanner scanner(withOptions(colour, form.options));
    const Outcome<QImage> image = scanner.scan(QStringLiteral("test:0"), {});
    ASSERT_TRUE(image.ok()) << form.name << ": " << image.failure().text.toStdString();
    EXPECT_EQ(*image, *reference) << form.name;
  }
}

TEST(SaneScanner, GreyAndLineArtScansOfPlainPictures) {
  const SaneTestScanner sane;
  struct Plain {
    QList<ScanOption> options;
    QRgb expected;
  };
  // In SANE's one-bit data a set bit is black, while in deeper grey zero is black; the first two
  // cases catch a mix-up of the two. Whatever the depth, the result is compared as 8-bit colours.
  const Plain cases[] = {
      {{{"mode", QStringLiteral("Gray")}, {"depth", 1}, {"test-picture", QStringLiteral("Solid black")}},
       qRgb(0, 0, 0)},
      {{{"mode", QStringLiteral("Gray")}, {"depth", 8}, {"test-picture", QStringLiteral("Solid white")}},
       qRgb(255, 255, 255)},
      {{{"mode", QStringLiteral("Color")}, {"test-picture", QStringLiteral("Solid white")}}, qRgb(255, 255, 255)},
      {{{"mode", QStringLiteral("Color")}, {"depth", 16}, {"test-picture", QStringLiteral("Solid white")}},
       qRgb(255, 255, 255)},
  };
  for (const Plain& c : cases) {
    QList<ScanOption> options = c.options;
    options.append({"resolution", 25});
    ForkedSaneScanner scanner(options);
    const Outcome<QImage> image = scanner.scan(QStringLiteral("test:1"), {});
    ASSERT_TRUE(image.ok()) << image.failure().text.toStdString();
    // The same 80 x 100 mm at 25 dpi: 78.7 and 98.4, cut down.
    EXPECT_EQ(image->size(), QSize(78, 98));
    EXPECT_EQ(image->pixel(0, 0), c.expected);
    // The last pixel of the last row, which would differ if the data ended early or slipped along
    // the rows.
    EXPECT_EQ(image->pixel(77, 97), c.expected);
  }
}

TEST(SaneScanner, FailuresCarryTheScannerNumbers) {
  const SaneTestScanner sane;
  struct FailureCase {
    const char* readResult;
    int number;
  };
  // Busy and cancelled have numbers of their own; a jam and an I/O error share the general one.
  const FailureCase cases[] = {
      {"SANE_STATUS_DEVICE_BUSY", err::ScannerBusy},
      {"SANE_STATUS_CANCELLED", err::ScanCancelled},
      {"SANE_STATUS_JAMMED", err::ScannerFailure},
      {"SANE_STATUS_IO_ERROR", err::ScannerFailure},
  };
  for (const FailureCase& c : cases) {
    // A failure is a complete answer from the child, so it comes back through the pipe as number
    // and text and is not tried again; only a hang or a dead child is.
    ForkedSaneScanner failing(
        withOptions(SaneTestScanner::options(), {{"read-return-value", QString::fromLatin1(c.readResult)}}));
    const Outcome<QImage> end = failing.scan(QStringLiteral("test:0"), {});
    ASSERT_FALSE(end.ok()) << c.readResult;
    EXPECT_EQ(end.errorNumber(), c.number) << c.readResult;
    EXPECT_FALSE(end.failure().text.isEmpty());
  }

  // Built without the forced read result, so the failure can come only from the unknown name.
  ForkedSaneScanner scanner(SaneTestScanner::options());
  const Outcome<QImage> missing = scanner.scan(QStringLiteral("test:9"), {});
  EXPECT_EQ(missing.errorNumber(), err::ScannerFailure);
  EXPECT_EQ(missing.failure().text, QStringLiteral("The scanner \"test:9\" cannot be found."));
}

TEST(SaneScanner, CancellingFromTheProgressStopsTheScan) {
  const SaneTestScanner sane;
  ForkedSaneScanner scanner(SaneTestScanner::options());
  int calls = 0;
  // The false returned in the child is what stops the scan; the replay here ignores it. Each
  // percent is recorded before the callback is asked, so the one that cancelled is still counted.
  const Outcome<QImage> image = scanner.scan(QStringLiteral("test:0"), [&](int) {
    ++calls;
    return false;
  });
  EXPECT_EQ(image.errorNumber(), err::ScanCancelled);
  EXPECT_GE(calls, 1);
}

TEST(SaneScanner, WithoutANameScansTheFirstScanner) {
  const SaneTestScanner sane;
  ForkedSaneScanner scanner(SaneTestScanner::options());
  const Outcome<QImage> image = scanner.scan(QString(), {});
  ASSERT_TRUE(image.ok()) << image.failure().text.toStdString();
  EXPECT_EQ(image->size(), QSize(157, 196));
}

}  // namespace
}  // namespace gw
