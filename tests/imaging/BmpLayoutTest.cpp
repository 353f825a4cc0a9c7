/*
 * Saves small pictures as Windows bitmaps at several bit depths and checks the bytes on disk. Two
 * 3 x 2 pictures supply the pixels, and headers() builds the 54 bytes expected in front of the
 * colour table and rows. One test compares whole files, one looks 8-bit pixels up through the
 * stored table, one checks sizes and offsets for 32 x 32 pictures, and the last reads the files
 * back through Qt. Files go into a ScratchFolder made by each test.
 */
#include <gtest/gtest.h>

#include <QImageReader>

#include "ImagingTestSupport.h"
#include "TestEnvironment.h"
#include "imaging/ImagingComponent.h"

using gw::test::ScratchFolder;

namespace {

// 3 x 2: top row black, white, red; bottom row blue, white, black.
QImage tinyPicture() {
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(0, 0, 0));
  picture.setPixel(1, 0, qRgb(255, 255, 255));
  picture.setPixel(2, 0, qRgb(255, 0, 0));
  picture.setPixel(0, 1, qRgb(0, 0, 255));
  picture.setPixel(1, 1, qRgb(255, 255, 255));
  picture.setPixel(2, 1, qRgb(0, 0, 0));
  return picture;
}

// The same in black and white only: top black, white, white; bottom white, black, black.
QImage tinyMonoPicture() {
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixel(0, 0, qRgb(0, 0, 0));
  picture.setPixel(1, 1, qRgb(0, 0, 0));
  picture.setPixel(2, 1, qRgb(0, 0, 0));
  return picture;
}

// Spaces in the text only group the digits by pixel or row and are dropped before decoding.
QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// File header and BITMAPINFOHEADER for a 3 x 2 picture.
QByteArray headers(int bits, int fileSize, int offset, int imageSize, int colours) {
  // Numbers are appended byte by byte, lowest byte first, so the result does not depend on the
  // byte order of the machine.
  QByteArray h("BM");
  auto le32 = [&](quint32 v) {
    for (int i = 0; i < 4; ++i) h.append(char((v >> (8 * i)) & 0xFF));
  };
  auto le16 = [&](quint32 v) {
    for (int i = 0; i < 2; ++i) h.append(char((v >> (8 * i)) & 0xFF));
  };
  le32(fileSize);
  le32(0);
  le32(offset);
  le32(40);
  le32(3);
  // A positive height means the rows are stored from the bottom up, which is why the expected
  // pixel data starts with the bottom row.
  le32(2);
  le16(1);
  le16(bits);
  le32(0);
  le32(imageSize);
  le32(0);
  le32(0);
  le32(colours);
  le32(0);
  return h;
}

}  // namespace

TEST(WindowsBitmapLayout, IsExactByteForByteAtEveryDepthWithoutAColourChoice) {
  struct Case {
    // The size arguments follow from the rows being padded to 4 bytes. At 24 bits a row is 9 bytes
    // padded to 12, so two rows take 24 and the file 54 + 24 = 78. At 1 bit the table adds 2 x 4
    // bytes, so pixels start at 62.
    int bits;
    QImage picture;
    QByteArray expected;
  };
  QByteArray vga;
  const char* vgaHex[] = {"000000", "000080", "008000", "008080", "800000", "800080", "808000", "c0c0c0",
                          "808080", "0000ff", "00ff00", "00ffff", "ff0000", "ff00ff", "ffff00", "ffffff"};
  // Table entries are blue, green, red and a zero byte. Blue is therefore entry 12 (ff0000) and
  // red entry 9 (0000ff), which gives the bottom row blue, white, black the nibbles c, f, 0.
  for (const char* bgr : vgaHex) vga += hex(bgr) + QByteArray(1, '\0');
  const Case cases[] = {
      {1, tinyMonoPicture(), headers(1, 70, 62, 8, 2) + hex("00000000 ffffff00") + hex("80000000 60000000")},
      {4, tinyPicture(), headers(4, 126, 118, 8, 16) + vga + hex("cf000000 0f900000")},
      {16, tinyPicture(), headers(16, 70, 54, 16, 0) + hex("1f00ff7f 00000000 0000ff7f 007c0000")},
      {24, tinyPicture(), headers(24, 78, 54, 24, 0) + hex("ff0000 ffffff 000000 000000  000000 ffffff 0000ff 000000")},
      {32, tinyPicture(), headers(32, 78, 54, 24, 0) + hex("ff0000ff ffffffff 000000ff  000000ff ffffffff 0000ffff")},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    const QString path = folder.path(QStringLiteral("tiny%1.bmp").arg(c.bits));
    ASSERT_TRUE(gw::saveImage(c.picture, path, gw::format::WindowsBitmap, c.bits)) << c.bits;
    EXPECT_EQ(gw::test::readFile(path).toHex(' '), c.expected.toHex(' ')) << c.bits << " bits";
  }
}

TEST(WindowsBitmapLayout, EightBitsCarryAFullTableThatHoldsThePictureColours) {
  ScratchFolder folder;
  const QString path = folder.path("tiny8.bmp");
  ASSERT_TRUE(gw::saveImage(tinyPicture(), path, gw::format::WindowsBitmap, 8));
  const QByteArray bytes = gw::test::readFile(path);
  // Must stop the test on a mismatch, as the lookups below index up to the last byte.
  ASSERT_EQ(bytes.size(), 14 + 40 + 1024 + 8);
  EXPECT_EQ(bytes.left(54), headers(8, 1086, 1078, 8, 256));
  // The order of the table is left open: a pixel's index is resolved to its colour instead of
  // being compared itself.
  auto tableColour = [&](int index) {
    const int at = 54 + 4 * index;
    return qRgb(quint8(bytes[at + 2]), quint8(bytes[at + 1]), quint8(bytes[at]));
  };
  const QImage picture = tinyPicture();
  for (int y = 0; y < 2; ++y) {
    const int row = 1078 + (1 - y) * 4;  // bottom-up
    for (int x = 0; x < 3; ++x) EXPECT_EQ(tableColour(quint8(bytes[row + x])), picture.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(bytes[row + 3], '\0');  // padding
  }
}

TEST(WindowsBitmapLayout, IconSizedBitmapsHaveTheSizesTheIconWriterCopies) {
  // 32 x 32 at the depths the icon writer takes: the table starts at 54 and
  // the rows fill the rest without filler.
  struct Case {
    int bits;
    int tableBytes;
    int rowBytes;
  };
  // Row bytes are 32 x bits / 8 x 32, for example 16 x 32 = 512 at 4 bits. Each row length is
  // already a multiple of 4.
  const Case cases[] = {{4, 64, 512}, {8, 1024, 1024}, {16, 0, 2048}, {24, 0, 3072}};
  QImage picture(32, 32, QImage::Format_RGB32);
  picture.fill(qRgb(0, 128, 128));
  ScratchFolder folder;
  for (const Case& c : cases) {
    const QString path = folder.path(QStringLiteral("icon%1.bmp").arg(c.bits));
    ASSERT_TRUE(gw::saveImage(picture, path, gw::format::WindowsBitmap, c.bits));
    const QByteArray bytes = gw::test::readFile(path);
    EXPECT_EQ(bytes.size(), 54 + c.tableBytes + c.rowBytes) << c.bits;
    // The shift binds tighter than the or, so this is low byte plus high byte x 256. At 8 bits the
    // offset is 1078, stored as 36 04, so one byte would not do.
    EXPECT_EQ(quint8(bytes[10]) | quint8(bytes[11]) << 8, 54 + c.tableBytes) << c.bits;
    EXPECT_EQ(quint8(bytes[28]), c.bits);
  }
}

TEST(WindowsBitmapLayout, EveryDepthReadsBackWithItsColoursInAnotherReader) {
  ScratchFolder folder;
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    // One bit can hold just black and white, so the coloured picture would not survive it.
    const QImage picture = bits == 1 ? tinyMonoPicture() : tinyPicture();
    const QString path = folder.path(QStringLiteral("back%1.bmp").arg(bits));
    ASSERT_TRUE(gw::saveImage(picture, path, gw::format::WindowsBitmap, bits));
    QImageReader reader(path, "bmp");
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << bits << reader.errorString().toStdString();
    EXPECT_TRUE(gw::test::sameColours(back, picture, bits == 16 ? 8 : 0)) << bits;  // 5 bits a channel at 16
    const gw::Outcome<gw::ImageFileInfo> info = gw::ImagingComponent::fileInfo(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->bitsPerPixel, bits);
  }
}
