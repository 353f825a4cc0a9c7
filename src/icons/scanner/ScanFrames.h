#pragma once
// Turning the frames a SANE scanner sends into one picture. A scan is one
// grey or colour frame, or three single-colour frames from a three-pass
// scanner; samples are 1, 8 or 16 bits (16-bit samples in the machine's byte
// order, single bits packed from the high bit, 1 = black in grey frames).

#include <QByteArray>
#include <QImage>
#include <vector>

#include "platform/Failure.h"

namespace gw {

enum class ScanFrameKind { Gray, Rgb, Red, Green, Blue };

struct ScanFrame {
  ScanFrameKind kind = ScanFrameKind::Gray;
  int bytesPerLine = 0;
  int pixelsPerLine = 0;
  int lines = -1;  // -1: not known before the end (hand scanners)
  int depth = 8;
  QByteArray data;
};

// The largest scan taken, in pixels; a bigger one fails instead of
// exhausting memory.
inline constexpr qint64 kLargestScanPixels = 100'000'000;

// Whole lines of data only; a frame cut short gives a shorter picture. A
// frame that cannot be read fails with err::ScannerFailure.
Outcome<QImage> assembleScan(const std::vector<ScanFrame>& frames);

}  // namespace gw
