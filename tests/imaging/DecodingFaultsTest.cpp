// Variants of BMP, TIFF and Targa that a library reads wrong, each made by
// the test and compared pixel for pixel with the independent reader that
// reads it right (the other one is noted where it is wrong too).

#include <gtest/gtest.h>

#include "ImagingTestSupport.h"
#include "imaging/BmpVariantReader.h"
#include "imaging/ImagingComponent.h"

using gw::ImagingComponent;

namespace {

// Writes each fixture into the folder given.
const char* kMakeFixtures = R"(import struct, sys
d = sys.argv[1]
def bmp(name, header, palette, pixels):
    off = 14 + len(header) + len(palette)
    open(d + '/' + name, 'wb').write(b'BM' + struct.pack('<IHHI', off + len(pixels), 0, 0, off) + header + palette + pixels)
def info(w, h, bits, compression, size, colours=0):
    return struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, compression, size, 2835, 2835, colours, 0)
# OS/2 1.x, 8 bits, a palette of 4 colours where 8 bits allow 256 (small, then
# large enough to hold 256 entries before its end); 4 bits, 3 colours.
rows = b''.join(bytes((x + y) % 4 for x in range(5)) + b'\0\0\0' for y in range(3))
bmp('os2-8bit.bmp', struct.pack('<IHHHH', 12, 5, 3, 1, 8),
    bytes([255,0,0, 0,255,0, 0,0,255, 255,255,255]), rows)
rows = b''.join(bytes((x * y + x) % 4 for x in range(40)) for y in range(30))
bmp('os2-8bit-larger.bmp', struct.pack('<IHHHH', 12, 40, 30, 1, 8),
    bytes([255,0,0, 0,255,0, 0,0,255, 255,255,255]), rows)
rows = b''.join(bytes([((x + y) % 3) << 4 | ((x + y + 1) % 3) for x in range(3)]) + b'\0' for y in range(2))
bmp('os2-4bit.bmp', struct.pack('<IHHHH', 12, 6, 2, 1, 4), bytes([0,0,200, 0,200,0, 200,0,0]), rows)
# 8-bit run lengths, 4 wide: 2 green, a run of 6 red past the row's end, end of row, 4 blue.
palette = bytes([0,0,0,0, 0,0,255,0, 0,255,0,0, 255,0,0,0]) + bytes(4 * 252)
rle = bytes([2,2, 6,1, 0,0, 4,3, 0,1])
bmp('rle8-overrun.bmp', info(4, 2, 8, 1, len(rle), 256), palette, rle)
# A run of 7 past the end of the last row (Qt carries it into the first),
# and data that ends in the last row without the end-of-picture code.
rle = bytes([2,2, 2,1, 0,0, 7,3, 0,1])
bmp('rle8-last-row-overrun.bmp', info(4, 2, 8, 1, len(rle), 256), palette, rle)
rle = bytes([2,2, 6,1, 0,0, 4,3])
bmp('rle8-no-end.bmp', info(4, 2, 8, 1, len(rle), 256), palette, rle)
rle = bytes([2,2, 6])
bmp('rle8-truncated.bmp', info(4, 2, 8, 1, len(rle), 256), palette, rle)
# 16 bits: 5-6-5 bit fields and 5-5-5, every level of each channel.
def sixteen(name, values, masks):
    row = b''.join(struct.pack('<H', v) for v in values)
    row += b'\0' * (-len(row) % 4)
    header = info(len(values), 1, 16, 3 if masks else 0, len(row)) + (struct.pack('<III', *masks) if masks else b'')
    bmp(name, header, b'', row)
sixteen('rgb565.bmp', [(i << 11) | ((i * 2) << 5) | (31 - i) for i in range(32)] + [i << 5 for i in range(64)],
        (0xF800, 0x07E0, 0x001F))
sixteen('rgb555.bmp', [(i << 10) | ((31 - i) << 5) | (i // 2) for i in range(32)], None)
# Targa grey with alpha, raw (type 3) and run-length (type 11), rows from the top.
px = [(0,255), (100,255), (200,128), (255,0), (50,255), (150,255), (250,64), (30,255)]
def tga(name, kind, body, descriptor=0x28):
    open(d + '/' + name, 'wb').write(struct.pack('<BBBHHBHHHHBB', 0, 0, kind, 0, 0, 0, 0, 0, 4, 2, 16, descriptor) + body)
tga('grey-alpha.tga', 3, b''.join(bytes(p) for p in px))
tga('grey-alpha-rle.tga', 11, bytes([0x81, 0, 255, 0x01, 200, 128, 255, 0, 0x83, 77, 255]), 0x08)
# TIFF, 6 x 2 RGB at 16 bits a sample, the planes stored one after another;
# once more with orientation 6 (shown turned clockwise).
def planar(name, extra_tags):
    w, h = 6, 2
    planes = [struct.pack('<12H', *[[x * 10000 + 3000, 65535 - x * 9000, y * 50000 + x * 100][c]
                                  for y in range(h) for x in range(w)]) for c in range(3)]
    data = b''.join(planes)
    bps, offs = 8 + len(data), 8 + len(data) + 6
    counts, ifd = offs + 12, offs + 24
    tags = sorted([(256, 3, 1, w), (257, 3, 1, h), (258, 3, 3, bps), (259, 3, 1, 1), (262, 3, 1, 2), (273, 4, 3, offs),
                   (277, 3, 1, 3), (278, 3, 1, h), (279, 4, 3, counts), (284, 3, 1, 2)] + extra_tags)
    entries = b''.join(struct.pack('<HHIHH', t, k, n, v, 0) if k == 3 and n == 1 else struct.pack('<HHII', t, k, n, v)
                       for t, k, n, v in tags)
    open(d + '/' + name, 'wb').write(b'II*\0' + struct.pack('<I', ifd) + data + struct.pack('<3H', 16, 16, 16) +
        struct.pack('<3I', *[8 + i * len(planes[0]) for i in range(3)]) + struct.pack('<3I', *map(len, planes)) +
        struct.pack('<H', len(tags)) + entries + b'\0\0\0\0')
planar('planar16.tif', [])
planar('planar16-turned.tif', [(274, 3, 1, 6)])
print('ok')
)";

// Which reader supplies the expected picture for a fixture. ImageMagickUpright is for the TIFF
// with orientation 6: its 6 x 2 samples are shown turned clockwise, as a picture 2 wide and 6
// high.
enum class Reference { Pil, ImageMagick, ImageMagickUpright };

// Makes the fixtures, has the chosen reader decode each listed file first, and then holds the
// component's picture against that one.
TEST(DecodingFaults, VariantsReadAsTheIndependentReaderReadsThem) {
  gw::test::ScratchFolder folder;
  std::string why;
  // The script prints ok as its last statement, so an exception anywhere before it leaves the
  // output without the word. The empty name yields the folder itself, which the script takes as
  // its target.
  ASSERT_EQ(gw::test::outputOfPython(kMakeFixtures, {folder.path(QString())}, &why).trimmed(), "ok") << why;
  // In rle8-overrun.bmp the bottom row is 2 green pixels and a run of 6 red with room for 2, so it
  // should read green, green, red, red, with the 4 blue ones above it. rle8-no-end.bmp fills both
  // rows and lacks just the end code, so it must load. The two Targa files also differ in row
  // order: descriptor 0x28 stores from the top, 0x08 from the bottom.
  const struct {
    const char* file;
    Reference reference;
  } cases[] = {
      {"os2-8bit.bmp", Reference::Pil},      // ImageMagick refuses the short palette
      {"os2-4bit.bmp", Reference::Pil},      //
      {"rle8-overrun.bmp", Reference::Pil},  // ImageMagick carries the run into the next row
      {"rle8-last-row-overrun.bmp", Reference::Pil},
      {"rle8-no-end.bmp", Reference::Pil},
      {"rgb565.bmp", Reference::ImageMagick},    // PIL rounds v x 255 / 31 down
      {"rgb555.bmp", Reference::ImageMagick},    //
      {"grey-alpha.tga", Reference::Pil},        // ImageMagick's grey is wrong
      {"grey-alpha-rle.tga", Reference::Pil},    //
      {"planar16.tif", Reference::ImageMagick},  // PIL reads the planes as 8-bit samples
      {"planar16-turned.tif", Reference::ImageMagickUpright},
  };
  for (const auto& c : cases) {
    const QString path = folder.path(QString::fromLatin1(c.file));
    // Adds the file name to any failure in this round, as the checks below do not name it.
    SCOPED_TRACE(c.file);
    QImage expected;
    // value(0) gives a null picture when the reader returned no frames, so a reader that failed is
    // caught by the assertion after the switch.
    switch (c.reference) {
      case Reference::Pil: expected = gw::test::readWithPil(path, &why).value(0); break;
      case Reference::ImageMagick: expected = gw::test::readWithImageMagick(path, &why).value(0); break;
      case Reference::ImageMagickUpright: expected = gw::test::readUprightWithImageMagick(path, &why); break;
    }
    ASSERT_FALSE(expected.isNull()) << why;
    // A new component for each file, so nothing from the file before can pass for this one.
    ImagingComponent component;
    ASSERT_TRUE(component.load(path));
    // Exact comparison, without a tolerance. This is why the reference must be the reader that
    // gets the variant right: for a 5-bit level of 4 the exact value is 32.9, and rounding down
    // gives 32 where 33 is expected.
    EXPECT_TRUE(gw::test::samePixels(component.toImage(), expected, &why)) << why;
  }
}

// Run-length data that stops before the last row is a truncated file.
TEST(DecodingFaults, TruncatedRunLengthBitmapsAreRefused) {
  // The fixtures are made again, because each test has a scratch folder of its own.
  gw::test::ScratchFolder folder;
  std::string why;
  ASSERT_EQ(gw::test::outputOfPython(kMakeFixtures, {folder.path(QString())}, &why).trimmed(), "ok") << why;
  ImagingComponent component;
  // The data is 2 green pixels and then a count of 6 without its colour, so 2 of the 8 pixels are
  // known. The difference from rle8-no-end.bmp is that there both rows are complete.
  const gw::Status loaded = component.load(folder.path(QStringLiteral("rle8-truncated.bmp")));
  // Stops the test if the file loads, since there is then no failure to look into.
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.failure().number, gw::err::NotAnImage);
}

TEST(DecodingFaults, ChannelsAreWidenedByRepeatingTheirHighBits) {
  // The bits are repeated from the top until eight are filled. 4 of 5 bits is 00100, followed by
  // its top three bits 001, which makes 00100001 = 33. 5 of 3 bits becomes 10110110 = 182, and a
  // single set bit fills the byte. Above eight bits the low ones are dropped: 0x200 of 10 bits is
  // shifted down by 2 to 0x80. Zero stays 0 and the highest level always reaches 255.
  const struct {
    quint32 value;
    int bits;
    int widened;
  } cases[] = {{0, 5, 0},    {31, 5, 255}, {4, 5, 33},  {16, 5, 132},    {63, 6, 255},      {8, 6, 32},
               {33, 6, 134}, {1, 1, 255},  {5, 3, 182}, {0xAB, 8, 0xAB}, {0x3FF, 10, 0xFF}, {0x200, 10, 0x80}};
  for (const auto& c : cases)
    EXPECT_EQ(gw::imaging::widenedChannel(c.value, c.bits), c.widened) << c.value << " of " << c.bits << " bits";
}

}  // namespace
