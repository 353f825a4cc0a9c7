#include "imaging/IsolatedDecode.h"

#include <QDataStream>
#include <QIODevice>

#include "imaging/ImagingLimits.h"
#include "imaging/MemoryBudget.h"

namespace gw::imaging {

namespace {

// Beyond the picture's budget, room for what the decoder maps on first
// use (its plugin or coder module and their tables).
constexpr qint64 kLibraryHeadroom = 512LL * 1024 * 1024;
constexpr int kDecodeTimeLimitMs = int(kMagickLimits.timeSeconds) * 1000 + 10000;

ContainedRun decodingRun() { return ContainedRun(decodingContainment()); }

void putFailure(QDataStream& out, const Failure& failure) { out << false << qint32(failure.number) << failure.text; }

Failure takeFailure(QDataStream& in) {
  qint32 number = 0;
  QString text;
  in >> number >> text;
  return Failure::of(number, text);
}

// The pixels as they are in memory: QImage's own stream form would
// compress them as PNG, which costs seconds on large pictures.
void putImage(QDataStream& out, const QImage& image) {
  out << qint32(image.format()) << qint32(image.width()) << qint32(image.height()) << image.colorTable();
  for (int y = 0; y < image.height(); ++y)
    out.writeRawData(reinterpret_cast<const char*>(image.constScanLine(y)), int(image.bytesPerLine()));
}

QImage takeImage(QDataStream& in) {
  qint32 format = 0, width = 0, height = 0;
  QList<QRgb> colours;
  in >> format >> width >> height >> colours;
  if (in.status() != QDataStream::Ok || format <= QImage::Format_Invalid || format >= QImage::NImageFormats) return {};
  QImage image(width, height, QImage::Format(format));
  if (image.isNull()) return {};
  image.setColorTable(colours);
  for (int y = 0; y < height; ++y)
    if (in.readRawData(reinterpret_cast<char*>(image.scanLine(y)), int(image.bytesPerLine())) != image.bytesPerLine())
      return {};
  return image;
}

Failure unreadableAnswer() {
  return Failure::of(err::NotAnImage, QStringLiteral("The file's reader gave no picture."));
}

// The child writes its answer after a success flag, or only its failure;
// read takes the answer here.
Status askChild(const std::function<Status(QDataStream& out)>& answer,
                const std::function<Status(QDataStream& in)>& read) {
  const Outcome<QByteArray> reply = decodingRun().run([&answer] {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << true;
    if (const Status answered = answer(out); !answered) {
      bytes.clear();
      QDataStream failed(&bytes, QIODevice::WriteOnly);
      putFailure(failed, answered.failure());
    }
    return bytes;
  });
  if (!reply) return reply.failure();
  QDataStream in(*reply);
  bool ok = false;
  in >> ok;
  if (in.status() != QDataStream::Ok) return unreadableAnswer();
  if (!ok) return takeFailure(in);
  return read(in);
}

}  // namespace

ContainmentOptions decodingContainment() {
  ContainmentOptions options;
  options.addressSpaceHeadroom = kMemoryBudgetBytes + kLibraryHeadroom;
  options.timeLimitMs = kDecodeTimeLimitMs;
  return options;
}

Status loadContained(ImagingComponent& imaging, const std::function<Status(ImagingComponent&)>& load) {
  return askChild(
      [&load](QDataStream& out) -> Status {
        ImagingComponent inChild;
        if (const Status loaded = load(inChild); !loaded) return loaded;
        out << qint32(inChild.storedBits());
        putImage(out, inChild.toImage());
        return success();
      },
      [&imaging](QDataStream& in) -> Status {
        qint32 storedBits = 0;
        in >> storedBits;
        const QImage image = takeImage(in);
        if (image.isNull()) return unreadableAnswer();
        imaging.fromImage(image, storedBits);
        return success();
      });
}

Status loadContained(ImagingComponent& imaging, const QString& path, int bits) {
  return loadContained(imaging, [&path, bits](ImagingComponent& inChild) { return inChild.load(path, bits); });
}

Outcome<ImageFileInfo> fileInfoContained(const QString& path) {
  ImageFileInfo info;
  const Status answered = askChild(
      [&path](QDataStream& out) -> Status {
        const Outcome<ImageFileInfo> found = ImagingComponent::fileInfo(path);
        if (!found) return found.failure();
        out << qint32(found->width) << qint32(found->height) << qint32(found->bitsPerPixel) << found->sizeBytes
            << found->format;
        return success();
      },
      [&info](QDataStream& in) -> Status {
        qint32 width = 0, height = 0, bits = 0;
        in >> width >> height >> bits >> info.sizeBytes >> info.format;
        if (in.status() != QDataStream::Ok) return unreadableAnswer();
        info.width = width;
        info.height = height;
        info.bitsPerPixel = bits;
        return success();
      });
  if (!answered) return answered.failure();
  return info;
}

}  // namespace gw::imaging
