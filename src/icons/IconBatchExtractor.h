#pragma once
// Extracting many icons of one program, as ExtractICO one after another
// would: each icon file is the same, byte for byte, and afterwards the work
// bitmap holds the bitmap of the last icon extracted. The bitmaps are made
// in memory and the work bitmap is written once, at the end, which saves a
// file replacement per icon.

#include <QByteArray>
#include <QString>

#include "icons/ProgramIcons.h"

namespace gw {

class IconBatchExtractor {
 public:
  IconBatchExtractor(const ProgramIcons& program, ExtractOptions options);
  ~IconBatchExtractor();  // writes the work bitmap if finish() was not called
  IconBatchExtractor(const IconBatchExtractor&) = delete;
  IconBatchExtractor& operator=(const IconBatchExtractor&) = delete;

  Status extract(int index, const QString& target);
  // Writes the work bitmap of the last icon extracted (nothing when none was).
  Status finish();

 private:
  const ProgramIcons& program_;
  ExtractOptions options_;
  QByteArray lastBitmap_;
};

// The canvas of icon index as the bytes of the work bitmap (format 6 at the
// options' depth, BMPtoICO's depths only).
Outcome<QByteArray> extractionBitmap(const ProgramIcons& program, int index, const ExtractOptions& options);

}  // namespace gw
