#pragma once
// Small pictures and file helpers shared by the imaging tests.

#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace gw::test {

// A 7 x 5 picture of black, white, red and blue pixels (odd width, so
// every depth needs row padding), opaque.
QImage fourColourPicture();
// A 6 x 4 gradient with a transparent column, for 32-bit paths.
QImage translucentPicture();

// A fresh folder for the files a test writes.
class ScratchFolder {
 public:
  QString path(const QString& name) const { return folder_.filePath(name); }

 private:
  QTemporaryDir folder_;
};

// True when both images hold the same opaque colours (alpha ignored).
bool sameColours(const QImage& a, const QImage& b, int tolerance = 0);

// Peak resident memory of this process since the last reset, in kB.
void resetPeakMemory();
qint64 peakMemoryKb();

}  // namespace gw::test
