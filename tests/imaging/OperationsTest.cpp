/*
 * Checks what ImagingComponent does with a bitmap it holds: resizing, cropping, flipping, turning,
 * painting, the clipboard, loading at a chosen depth and saving. Most tests put a tiny picture
 * into a fresh component, run one operation and probe single pixels whose place and colour can be
 * worked out by hand. The save tests start from a file with known contents and read it back after
 * each refusal, because a failed save must leave the user's file as it was.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <unistd.h>

#include "ImagingTestSupport.h"
#include "TestEnvironment.h"
#include "Unprivileged.h"
#include "imaging/ImagingComponent.h"

using gw::ImagingComponent;
using gw::test::ScratchFolder;

namespace {

// The operations change the bitmap in place, so tests call this again for a fresh start.
ImagingComponent holding(const QImage& image) {
  ImagingComponent component;
  component.fromImage(image);
  return component;
}

// The single black corner makes the picture differ from its flipped, mirrored and turned forms, so
// one or two pixels tell which way an operation went.
QImage quarters() {
  // 4 x 4: top-left 2 x 2 black, the rest white.
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) picture.setPixel(x, y, qRgb(0, 0, 0));
  return picture;
}

}  // namespace

TEST(ImagingOperations, ShrinkingAveragesAreasAndEnlargingKeepsTheSize) {
  ImagingComponent component = holding(quarters());
  component.resize(2, 2);
  ASSERT_EQ(component.bitmapSize(), QSize(2, 2));
  const QImage small = component.toImage();
  // The mask drops the alpha byte. Each pixel of the small picture covers a 2 x 2 block of one
  // colour, so the average is exact here.
  EXPECT_EQ(small.pixel(0, 0) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(small.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);

  component = holding(quarters());
  component.resize(1, 1);  // the four quarters averaged: a quarter black
  // Twelve white and four black pixels average to 255 * 12 / 16 = 191.25; picking a single pixel
  // would give 0 or 255.
  EXPECT_NEAR(qRed(component.toImage().pixel(0, 0)), 191, 3);

  component = holding(quarters());
  component.resize(32, 16);
  EXPECT_EQ(component.bitmapSize(), QSize(32, 16));
  component.resize(0, 5);  // refused: keeps the bitmap
  EXPECT_EQ(component.bitmapSize(), QSize(32, 16));
}

TEST(ImagingOperations, CropIsClippedToTheBitmap) {
  struct Case {
    QRect asked;
    QSize expected;
  };
  // The second case runs past the right and bottom edges, leaving columns and rows 2 and 3. The
  // third covers columns -3 to 1, of which 0 and 1 exist. The last lies wholly outside, and the
  // bitmap then stays whole instead of becoming empty.
  const Case cases[] = {
      {{1, 1, 2, 2}, {2, 2}}, {{2, 2, 10, 10}, {2, 2}}, {{-3, 0, 5, 1}, {2, 1}}, {{9, 9, 2, 2}, {4, 4}}};
  for (const Case& c : cases) {
    ImagingComponent component = holding(quarters());
    component.crop(c.asked);
    EXPECT_EQ(component.bitmapSize(), c.expected);
  }
  ImagingComponent component = holding(quarters());
  // The cut begins at (1, 1), the last black pixel on the diagonal, so the result's (1, 1) is the
  // source's white (2, 2).
  component.crop({1, 1, 2, 2});
  EXPECT_EQ(component.toImage().pixel(0, 0) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(component.toImage().pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(ImagingOperations, FlipReversesRowsAndMirrorColumns) {
  ImagingComponent flipped = holding(quarters());
  flipped.flip();
  EXPECT_EQ(flipped.toImage().pixel(0, 3) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(flipped.toImage().pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  ImagingComponent mirrored = holding(quarters());
  mirrored.mirror();
  EXPECT_EQ(mirrored.toImage().pixel(3, 0) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(mirrored.toImage().pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(ImagingOperations, RotationTurnsClockwiseOnAnEnlargedFilledCanvas) {
  QImage tall(2, 3, QImage::Format_RGB32);
  tall.fill(Qt::white);
  tall.setPixel(0, 0, qRgb(255, 0, 0));  // top-left marker
  struct Case {
    int hundredths;
    QSize size;
    QPoint marker;
  };
  // Angles are hundredths of a degree, clockwise. A quarter turn takes (x, y) of the 2 x 3 picture
  // to (2 - y, x), so the marker at (0, 0) lands at (2, 0); -9000 must match 27000, and 36000 must
  // match 0.
  const Case cases[] = {{9000, {3, 2}, {2, 0}},  {18000, {2, 3}, {1, 2}}, {27000, {3, 2}, {0, 1}},
                        {-9000, {3, 2}, {0, 1}}, {36000, {2, 3}, {0, 0}}, {0, {2, 3}, {0, 0}}};
  for (const Case& c : cases) {
    ImagingComponent component = holding(tall);
    component.rotate(c.hundredths, 0x00FF00);
    ASSERT_EQ(component.bitmapSize(), c.size) << c.hundredths;
    EXPECT_EQ(component.toImage().pixel(c.marker) & 0xFFFFFF, 0xFF0000u) << c.hundredths;
  }
  // 45 degrees: the 32 x 32 square needs 32 * sqrt(2) each way; the corners are the fill colour
  // (0x0000FF is red in the program's colour values).
  QImage square(32, 32, QImage::Format_RGB32);
  square.fill(Qt::white);
  ImagingComponent component = holding(square);
  component.rotate(4500, 0x0000FF);
  // 32 * 1.41421 is 45.25, rounded up to 46 so that no corner is cut off. (23, 23) is the middle,
  // which stays white.
  EXPECT_EQ(component.bitmapSize(), QSize(46, 46));
  EXPECT_EQ(component.toImage().pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(component.toImage().pixel(23, 23) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(ImagingOperations, RenderStretchesIntoTheTargetRectangle) {
  ImagingComponent component = holding(quarters());
  QImage page(20, 20, QImage::Format_RGB32);
  page.fill(qRgb(0, 255, 0));
  QPainter painter(&page);
  // Each source pixel becomes a 2 x 2 block from (2, 2) on: (3, 3) shows source pixel (0, 0) and
  // (8, 8) shows (3, 3). The rectangle ends at 9, so (12, 12) keeps the page's green.
  component.render(painter, QRect(2, 2, 8, 8));
  painter.end();
  EXPECT_EQ(page.pixel(3, 3) & 0xFFFFFF, 0x000000u);    // top-left quarter, stretched
  EXPECT_EQ(page.pixel(8, 8) & 0xFFFFFF, 0xFFFFFFu);    // bottom-right quarter
  EXPECT_EQ(page.pixel(12, 12) & 0xFFFFFF, 0x00FF00u);  // outside the rectangle
}

TEST(ImagingOperations, ClipboardCopyAskAndPaste) {
  ImagingComponent source = holding(quarters());
  ASSERT_TRUE(source.copyToClipboard());
  EXPECT_TRUE(ImagingComponent::clipboardHasImage());
  ImagingComponent target;
  ASSERT_TRUE(target.pasteFromClipboard());
  EXPECT_TRUE(gw::test::sameColours(target.toImage(), quarters()));

  QGuiApplication::clipboard()->setText(QStringLiteral("no picture"));
  EXPECT_FALSE(ImagingComponent::clipboardHasImage());
  EXPECT_EQ(target.pasteFromClipboard().errorNumber(), gw::err::InvalidPicture);
  EXPECT_TRUE(target.hasBitmap());  // a failed paste keeps the bitmap
  ImagingComponent empty;
  EXPECT_EQ(empty.copyToClipboard().errorNumber(), gw::err::InvalidPicture);
}

TEST(ImagingOperations, LoadingAtADepthConvertsThePicture) {
  ScratchFolder folder;
  const QString path = folder.path("colours.bmp");
  ASSERT_TRUE(gw::saveImage(gw::test::fourColourPicture(), path, gw::format::WindowsBitmap, 24));
  ImagingComponent component;
  ASSERT_TRUE(component.load(path, 4));
  // QImage has no 4-bit format, so the picture comes as 8-bit indexes, while storedBits still
  // tells the file's own 24.
  EXPECT_EQ(component.toImage().format(), QImage::Format_Indexed8);
  EXPECT_EQ(component.storedBits(), 24);
  EXPECT_TRUE(gw::test::sameColours(component.toImage(), gw::test::fourColourPicture()));
  EXPECT_EQ(component.load(path, 3).errorNumber(), gw::err::InvalidPropertyValue);
}

TEST(ImagingSave, FailuresLeaveTheTargetUntouched) {
  ScratchFolder folder;
  const QString target = gw::test::writeFile(folder.path("keep.bmp"), "the user's file");
  ImagingComponent component = holding(gw::test::fourColourPicture());
  struct Case {
    int code;
    int bits;
    int number;
  };
  const Case cases[] = {
      {gw::format::None, 8, gw::err::NoCodec},
      {12345, 8, gw::err::NoCodec},
      {gw::format::WindowsBitmap, 2, gw::err::InvalidPropertyValue},
      {gw::format::WindowsBitmap, 0, gw::err::InvalidPropertyValue},
      {gw::format::MacPaint, 8, gw::err::InvalidPropertyValue},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(component.save(target, c.code, c.bits).errorNumber(), c.number) << c.code << "/" << c.bits;
    // Read back after every refusal, so that a save which empties the target before checking its
    // arguments is caught.
    EXPECT_EQ(gw::test::readFile(target), QByteArray("the user's file"));
  }
  EXPECT_EQ(ImagingComponent().save(target, gw::format::WindowsBitmap, 24).errorNumber(), gw::err::InvalidPicture);
  EXPECT_EQ(component.save(folder.path("no/such/folder/x.bmp"), gw::format::WindowsBitmap, 24).errorNumber(),
            gw::err::PathNotFound);
  // A successful save replaces the file and leaves nothing beside it.
  ASSERT_TRUE(component.save(target, gw::format::WindowsBitmap, 24));
  EXPECT_TRUE(gw::test::readFile(target).startsWith("BM"));
  // Hidden files are counted too, so a leftover temporary file with a dot name would show.
  EXPECT_EQ(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(ImagingSave, ReadOnlyTargetIsNotReplaced) {
  // Permission bits do not stop root, so the refusal can only be seen by a process without root's
  // rights.
  GW_RUN_UNPRIVILEGED();
  ScratchFolder folder;
  const QString target = gw::test::writeFile(folder.path("locked.bmp"), "the user's file");
  // Only the file is locked; its folder stays writable. A new file renamed over the target would
  // succeed, since renaming needs rights to the folder alone, so the save has to respect the
  // target's own permissions.
  QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  const gw::Status saved = holding(quarters()).save(target, gw::format::WindowsBitmap, 24);
  EXPECT_EQ(saved.errorNumber(), gw::err::PathFileAccess);
  EXPECT_EQ(gw::test::readFile(target), QByteArray("the user's file"));
  EXPECT_EQ(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  // The checks above are EXPECT, so this line is reached even when one fails, and the folder is
  // removed with the file writable again.
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}
