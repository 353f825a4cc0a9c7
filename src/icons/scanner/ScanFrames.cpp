/*
 * Turns the raw frames of a scan into one 32-bit image. Every frame is checked first, since the
 * line counts and sample reads rely on its sizes being sound. The image takes its width from the
 * first frame and its height from the shortest, and the frames are then painted over it in turn,
 * single-colour ones each filling their own channel.
 */
#include "icons/scanner/ScanFrames.h"

#include <algorithm>
#include <cstring>

namespace gw {

namespace {

Failure unreadable() {
  return Failure::of(err::ScannerFailure, QStringLiteral("The scanner sent an image that cannot be read."));
}

int samplesPerPixel(ScanFrameKind kind) { return kind == ScanFrameKind::Rgb ? 3 : 1; }

// Sample number i of a line, scaled to 0..255.
int sampleAt(const uchar* line, int i, int depth) {
  switch (depth) {
    // The leftmost sample is the highest bit: sample 10 is in byte 1, shifted right by 7 - 2 = 5.
    case 1: return (line[i / 8] >> (7 - i % 8)) & 1 ? 255 : 0;
    case 8: return line[i];
    default: {
      quint16 value;
      // SANE sends 16-bit samples in the machine's byte order; copying avoids an unaligned read,
      // and the high byte is kept.
      std::memcpy(&value, line + 2 * i, 2);
      return value >> 8;
    }
  }
}

int wholeLines(const ScanFrame& frame) {
  // Divides by bytesPerLine, so readable must have accepted the frame. An incomplete last line is
  // dropped: 1050 bytes at 100 a line give 10.
  const qint64 available = frame.data.size() / frame.bytesPerLine;
  return int(frame.lines < 0 ? available : std::min<qint64>(frame.lines, available));
}

bool readable(const ScanFrame& frame) {
  if (frame.depth != 1 && frame.depth != 8 && frame.depth != 16) return false;
  if (frame.pixelsPerLine <= 0 || frame.bytesPerLine <= 0) return false;
  const qint64 bits = qint64(frame.pixelsPerLine) * samplesPerPixel(frame.kind) * frame.depth;
  // Lines may be padded but not short: 10 one-bit grey pixels need (10 + 7) / 8 = 2 bytes.
  return frame.bytesPerLine >= (bits + 7) / 8;
}

}  // namespace

Outcome<QImage> assembleScan(const std::vector<ScanFrame>& frames) {
  if (frames.empty()) return unreadable();
  for (const ScanFrame& frame : frames)
    if (!readable(frame)) return unreadable();

  const int width = frames.front().pixelsPerLine;
  int height = wholeLines(frames.front());
  for (const ScanFrame& frame : frames) height = std::min(height, wholeLines(frame));
  if (height <= 0) return unreadable();
  if (qint64(width) * height > kLargestScanPixels)
    return Failure::of(err::ScannerFailure, QStringLiteral("The scanned image is too large."));

  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return Failure::of(err::ScannerFailure, QStringLiteral("Out of memory"));
  // The single-colour cases read the pixel back to keep its other channels, so it must start with
  // a known value.
  image.fill(Qt::black);

  for (const ScanFrame& frame : frames) {
    const int columns = std::min(width, frame.pixelsPerLine);
    for (int y = 0; y < height; ++y) {
      const auto* source = reinterpret_cast<const uchar*>(frame.data.constData()) + qint64(y) * frame.bytesPerLine;
      auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < columns; ++x) {
        QRgb& pixel = target[x];
        switch (frame.kind) {
          case ScanFrameKind::Gray: {
            int value = sampleAt(source, x, frame.depth);
            if (frame.depth == 1) value = 255 - value;  // line art: a set bit is black
            pixel = qRgb(value, value, value);
            break;
          }
          case ScanFrameKind::Rgb:
            pixel = qRgb(sampleAt(source, 3 * x, frame.depth), sampleAt(source, 3 * x + 1, frame.depth),
                         sampleAt(source, 3 * x + 2, frame.depth));
            break;
          case ScanFrameKind::Red: pixel = qRgb(sampleAt(source, x, frame.depth), qGreen(pixel), qBlue(pixel)); break;
          case ScanFrameKind::Green: pixel = qRgb(qRed(pixel), sampleAt(source, x, frame.depth), qBlue(pixel)); break;
          case ScanFrameKind::Blue: pixel = qRgb(qRed(pixel), qGreen(pixel), sampleAt(source, x, frame.depth)); break;
        }
      }
    }
  }
  return image;
}

}  // namespace gw
