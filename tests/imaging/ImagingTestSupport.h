#pragma once
// Small pictures and file helpers shared by the imaging tests.

#include <QImage>
#include <QList>
#include <string>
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

// True when both images hold the same pixels, alpha included; the colour
// of fully transparent pixels does not count. The first difference goes to
// why.
bool samePixels(const QImage& a, const QImage& b, std::string* why = nullptr);

// Every picture of a file as Python's PIL reads it (python3-pil), at each
// size the file lists (icons), as straight ARGB. Empty, with the reason in
// why, when PIL fails.
QList<QImage> readWithPil(const QString& path, std::string* why = nullptr);

// The first picture of a file as PIL shows it upright
// (ImageOps.exif_transpose), as straight ARGB.
QImage readUprightWithPil(const QString& path, std::string* why = nullptr);

// The first picture of a file as ImageMagick shows it upright
// (convert -auto-orient), as ARGB.
QImage readUprightWithImageMagick(const QString& path, std::string* why = nullptr);

// Runs a Python script with Debian's interpreter (python3-pil beside it)
// and gives its standard output; empty, with the reason in why, on failure.
QByteArray outputOfPython(const char* script, const QStringList& arguments, std::string* why = nullptr);

// Every frame of a file as ImageMagick's command-line tool decodes it
// (each frame as PNG through "convert"), as ARGB.
QList<QImage> readWithImageMagick(const QString& path, std::string* why = nullptr);

// Runs a program to its end; false (with its error output in why) when it
// cannot start or fails.
bool runTool(const QString& program, const QStringList& arguments, std::string* why = nullptr);

// True when both pictures have the same size and every channel, alpha
// included, differs by at most tolerance (straight, not premultiplied).
bool closePixels(const QImage& a, const QImage& b, int tolerance, std::string* why = nullptr);

// Peak resident memory of this process since the last reset, in kB.
void resetPeakMemory();
qint64 peakMemoryKb();

}  // namespace gw::test
