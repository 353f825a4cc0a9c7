// SANE frames into pictures: every depth and frame kind the scanner sends.

#include <gtest/gtest.h>

#include <cstring>

#include "icons/scanner/ScanFrames.h"

namespace gw {
namespace {

// Hand-built SANE frames go through assembleScan, and the resulting picture is compared pixel by
// pixel, or the error number is checked for frames that cannot be read. Small builders turn
// integer lists into 8-bit or 16-bit sample data and wrap them in a frame. Each test keeps its
// cases in a table and runs them in one loop.
QByteArray bytes(std::initializer_list<int> values) {
  QByteArray data;
  for (int value : values) data.append(char(value));
  return data;
}

// Samples are copied in the byte order of the host, so 0x1234 is stored as 34 12 on a
// little-endian machine. A fixed order would make the 16-bit cases depend on the machine.
QByteArray native16(std::initializer_list<int> values) {
  QByteArray data;
  for (int value : values) {
    const quint16 sample = quint16(value);
    data.append(reinterpret_cast<const char*>(&sample), 2);
  }
  return data;
}

// The parameters are not in the order of the struct, which takes the bytes per line before the
// pixels and the depth last. All four are ints, so a mix-up would still compile.
ScanFrame frame(ScanFrameKind kind, int depth, int pixels, int bytesPerLine, int lines, QByteArray data) {
  return ScanFrame{kind, bytesPerLine, pixels, lines, depth, std::move(data)};
}

struct FramesCase {
  const char* name;
  std::vector<ScanFrame> frames;
  QSize size;
  std::vector<QRgb> pixels;  // row by row
};

TEST(ScanFrames, AssemblesEveryKindAndDepth) {
  using K = ScanFrameKind;
  // A 16-bit sample keeps its high byte: 0x1234 becomes 0x12 and 0x8000 becomes 128. The three
  // passes arrive as red, blue, green, so the first pixel (200, 5, 3) shows that a pass is placed
  // by its kind and not by its position.
  const FramesCase cases[] = {
      {"gray 8",
       {frame(K::Gray, 8, 2, 2, 2, bytes({0, 255, 128, 7}))},
       {2, 2},
       {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(128, 128, 128), qRgb(7, 7, 7)}},
      // Line art: a set bit is black; a line is padded to whole bytes.
      {"gray 1",
       {frame(K::Gray, 1, 3, 1, 2, bytes({0b10100000, 0b01000000}))},
       {3, 2},
       {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 255, 255)}},
      {"gray 16",
       {frame(K::Gray, 16, 2, 4, 1, native16({0xff00, 0x1234}))},
       {2, 1},
       {qRgb(255, 255, 255), qRgb(0x12, 0x12, 0x12)}},
      {"rgb 8 with filler bytes",
       {frame(K::Rgb, 8, 1, 4, 2, bytes({10, 20, 30, 99, 40, 50, 60, 99}))},
       {1, 2},
       {qRgb(10, 20, 30), qRgb(40, 50, 60)}},
      {"rgb 16", {frame(K::Rgb, 16, 1, 6, 1, native16({0x0100, 0x8000, 0xffff}))}, {1, 1}, {qRgb(1, 128, 255)}},
      {"three pass",
       {frame(K::Red, 8, 2, 2, 1, bytes({200, 1})), frame(K::Blue, 8, 2, 2, 1, bytes({3, 4})),
        frame(K::Green, 8, 2, 2, 1, bytes({5, 6}))},
       {2, 1},
       {qRgb(200, 5, 3), qRgb(1, 6, 4)}},
      // Length unknown beforehand; the half line at the end is dropped.
      {"hand scanner",
       {frame(K::Gray, 8, 2, 2, -1, bytes({1, 2, 3, 4, 5}))},
       {2, 2},
       {qRgb(1, 1, 1), qRgb(2, 2, 2), qRgb(3, 3, 3), qRgb(4, 4, 4)}},
      {"cut short", {frame(K::Gray, 8, 1, 1, 5, bytes({9, 8}))}, {1, 2}, {qRgb(9, 9, 9), qRgb(8, 8, 8)}},
  };
  for (const FramesCase& c : cases) {
    const Outcome<QImage> image = assembleScan(c.frames);
    // Both assertions stop the test before the loop below reads a missing image or a pixel outside
    // it.
    ASSERT_TRUE(image.ok()) << c.name;
    ASSERT_EQ(image->size(), c.size) << c.name;
    for (int i = 0; i < int(c.pixels.size()); ++i)
      EXPECT_EQ(image->pixel(i % c.size.width(), i / c.size.width()), c.pixels[size_t(i)]) << c.name << " " << i;
  }
}

TEST(ScanFrames, RefusesFramesThatCannotBeRead) {
  using K = ScanFrameKind;
  const std::vector<ScanFrame> cases[] = {
      {},
      {frame(K::Gray, 4, 2, 1, 1, bytes({0}))},             // no such depth
      {frame(K::Rgb, 8, 2, 5, 1, bytes({1, 2, 3, 4, 5}))},  // line shorter than its pixels
      {frame(K::Gray, 8, 0, 0, 1, QByteArray())},
      {frame(K::Gray, 8, 4, 4, 3, bytes({1, 2}))},  // not one whole line
  };
  for (const auto& frames : cases) {
    const Outcome<QImage> image = assembleScan(frames);
    ASSERT_FALSE(image.ok());
    EXPECT_EQ(image.errorNumber(), err::ScannerFailure);
  }
}

}  // namespace
}  // namespace gw
