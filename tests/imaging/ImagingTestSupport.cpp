/*
 * Supplies the imaging tests with small pictures, pixel comparisons, outside programs that read
 * files back, and the peak memory of the process. The PIL readers pass pictures over standard
 * output as a plain RGBA stream, the ImageMagick ones as PNG, and both end as straight ARGB images
 * ready for comparing. Failures do not throw: the result is empty or null, and the reason goes to
 * why if the caller gave one.
 */
#include "ImagingTestSupport.h"

#include <QFile>
#include <QProcess>
#include <algorithm>
#include <functional>
#include <cstdlib>

namespace gw::test {

// Seven pixels a row fill no whole number of bytes at 1 or 4 bits and no multiple of four at 8 or
// 24, so wrong row padding shows. The step of two a row makes neighbouring rows differ: 0123012,
// then 2301230.
QImage fourColourPicture() {
  const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 255)};
  QImage picture(7, 5, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, colours[(x + 2 * y) % 4]);
  return picture;
}

// The last column is fully clear and the rest opaque, so formats with a one-bit mask can hold it
// as well.
QImage translucentPicture() {
  QImage picture(6, 4, QImage::Format_ARGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, x == 5 ? qRgba(0, 0, 0, 0) : qRgba(40 * x, 60 * y, 200, 255));
  return picture;
}

// Alpha is left out of the comparison. A difference equal to the tolerance still passes.
bool sameColours(const QImage& a, const QImage& b, int tolerance) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
          std::abs(qBlue(p) - qBlue(q)) > tolerance)
        return false;
    }
  return true;
}

namespace {

// Whether agree holds for every pixel pair of two pictures of one size, as
// straight ARGB; the first pair where it does not goes to why.
bool everyPixelAgrees(const QImage& a, const QImage& b, const std::function<bool(QRgb, QRgb)>& agree,
                      std::string* why) {
  if (a.size() != b.size()) {
    if (why) *why = "sizes differ";
    return false;
  }
  // Both sides are brought to one format first, so an indexed or premultiplied picture can be
  // compared with a plain one.
  const QImage first = a.convertToFormat(QImage::Format_ARGB32);
  const QImage second = b.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x) {
      const QRgb p = first.pixel(x, y);
      const QRgb q = second.pixel(x, y);
      if (agree(p, q)) continue;
      if (why)
        *why = QStringLiteral("at %1,%2: %3 against %4")
                   .arg(x)
                   .arg(y)
                   .arg(p, 8, 16, QLatin1Char('0'))
                   .arg(q, 8, 16, QLatin1Char('0'))
                   .toStdString();
      return false;
    }
  return true;
}

}  // namespace

bool samePixels(const QImage& a, const QImage& b, std::string* why) {
  // Two fully clear pixels count as equal whatever colour lies under them, since writers and
  // readers are free to change it.
  return everyPixelAgrees(
      a, b, [](QRgb p, QRgb q) { return p == q || (qAlpha(p) == 0 && qAlpha(q) == 0); }, why);
}

bool closePixels(const QImage& a, const QImage& b, int tolerance, std::string* why) {
  return everyPixelAgrees(
      a, b,
      [tolerance](QRgb p, QRgb q) {
        // Alpha has the same tolerance as the colours, and clear pixels get no exception: their
        // hidden colours must be close too.
        return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                         std::abs(qAlpha(p) - qAlpha(q))}) <= tolerance;
      },
      why);
}

namespace {

// The caller owns the process, so it can still read the output after this returns.
bool ranToTheEnd(QProcess& process, const QString& program, const QStringList& arguments, std::string* why) {
  process.start(program, arguments);
  // A program that could not be started also makes the wait return false. The exit code is looked
  // at only after a normal end, because it means nothing after a crash.
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    if (why)
      *why = (program + ": " + QString::fromLocal8Bit(process.readAllStandardError()) + process.errorString())
                 .toStdString();
    return false;
  }
  return true;
}

// Runs a program and gives its standard output; empty (and why) on failure.
QByteArray outputOf(const QString& program, const QStringList& arguments, std::string* why) {
  QProcess process;
  if (!ranToTheEnd(process, program, arguments, why)) return {};
  return process.readAllStandardOutput();
}

// "W H\n" and W x H x 4 bytes of RGBA, again for each picture.
QList<QImage> picturesOfRgbaStream(const QByteArray& stream) {
  QList<QImage> pictures;
  qsizetype at = 0;
  while (at < stream.size()) {
    const qsizetype end = stream.indexOf('\n', at);
    if (end < 0) break;
    // value() gives an empty string for a missing part, which reads as 0 and is caught by the
    // check below.
    const QList<QByteArray> size = stream.mid(at, end - at).split(' ');
    const int width = size.value(0).toInt();
    const int height = size.value(1).toInt();
    // Widened before multiplying, so that large sides do not overflow an int.
    const qsizetype bytes = qsizetype(width) * height * 4;
    // A damaged or short stream ends the reading, but the pictures found so far are kept. A 16 x
    // 16 picture needs 1024 bytes after its line feed.
    if (width <= 0 || height <= 0 || end + 1 + bytes > stream.size()) break;
    // This image only borrows the bytes of the stream. The conversion below makes the copy that
    // may outlive it.
    QImage rgba(reinterpret_cast<const uchar*>(stream.constData() + end + 1), width, height, width * 4,
                QImage::Format_RGBA8888);
    pictures.append(rgba.convertToFormat(QImage::Format_ARGB32));
    at = end + 1 + bytes;
  }
  return pictures;
}

}  // namespace

bool runTool(const QString& program, const QStringList& arguments, std::string* why) {
  QProcess process;
  return ranToTheEnd(process, program, arguments, why);
}

// Gives the sizes of an ICO or ICNS file in ascending order, which is the order the icon tests
// expect, and a single picture for other formats.
QList<QImage> readWithPil(const QString& path, std::string* why) {
  // Debian's interpreter, where python3-pil is installed (not one of a
  // user's own environments).
  static const char* script =
      "import sys\n"
      "from PIL import Image\n"
      "im = Image.open(sys.argv[1])\n"
      "sizes = sorted(im.info.get('sizes') or [im.size])\n"
      "for s in sizes:\n"
      "    if im.format in ('ICO', 'ICNS'):\n"
      "        im.size = s\n"
      "    im.load()\n"
      "    rgba = im.convert('RGBA')\n"
      "    sys.stdout.buffer.write(b'%d %d\\n' % rgba.size + rgba.tobytes())\n";
  return picturesOfRgbaStream(
      outputOf(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path}, why));
}

// The arguments come after the script, so the first of them is sys.argv[1] there.
QByteArray outputOfPython(const char* script, const QStringList& arguments, std::string* why) {
  return outputOf(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + arguments, why);
}

QImage readUprightWithPil(const QString& path, std::string* why) {
  static const char* script =
      "import sys\n"
      "from PIL import Image, ImageOps\n"
      "rgba = ImageOps.exif_transpose(Image.open(sys.argv[1])).convert('RGBA')\n"
      "sys.stdout.buffer.write(b'%d %d\\n' % rgba.size + rgba.tobytes())\n";
  // A failed run leaves the list empty, and value(0) then gives a null image.
  return picturesOfRgbaStream(outputOfPython(script, {path}, why)).value(0);
}

QImage readUprightWithImageMagick(const QString& path, std::string* why) {
  // [0] picks the first frame, and PNG32 forces 8-bit RGBA so that alpha is not dropped or reduced
  // to a palette.
  const QByteArray png =
      outputOf(QStringLiteral("convert"),
               {path + QStringLiteral("[0]"), QStringLiteral("-auto-orient"), QStringLiteral("PNG32:-")}, why);
  QImage picture;
  if (png.isEmpty() || !picture.loadFromData(png, "png")) return {};
  return picture.convertToFormat(QImage::Format_ARGB32);
}

QList<QImage> readWithImageMagick(const QString& path, std::string* why) {
  QList<QImage> pictures;
  const QByteArray count =
      outputOf(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%p\n"), path}, why);
  // identify prints one line a frame, so 0, 1, 2 means three. Splitting an empty text still gives
  // one part, which is why the loop also tests count.
  const int frames = int(count.trimmed().split('\n').size());
  for (int i = 0; i < frames && !count.isEmpty(); ++i) {
    const QByteArray png =
        outputOf(QStringLiteral("convert"), {path + QStringLiteral("[%1]").arg(i), QStringLiteral("PNG32:-")}, why);
    QImage picture;
    // One unreadable frame discards the earlier ones too, so a partial result is never taken for a
    // complete one.
    if (png.isEmpty() || !picture.loadFromData(png, "png")) return {};
    pictures.append(picture.convertToFormat(QImage::Format_ARGB32));
  }
  return pictures;
}

void resetPeakMemory() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  // On Linux, writing 5 sets the recorded peak back to the current resident size. If the file
  // cannot be opened, the old peak simply stays.
  if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

qint64 peakMemoryKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

}  // namespace gw::test
