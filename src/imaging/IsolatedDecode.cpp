#include "imaging/IsolatedDecode.h"

#include <Magick++.h>

#include <QDataStream>
#include <QIODevice>

#include "imaging/ImagingLimits.h"
#include "imaging/MemoryBudget.h"
#include "platform/ContainedRun.h"

namespace gw::imaging {

namespace {

// Beyond the picture's budget, room for what the decoder maps on first
// use (its plugin or coder module and their tables).
constexpr qint64 kLibraryHeadroom = 512LL * 1024 * 1024;
constexpr int kDecodeTimeLimitMs = int(kMagickLimits.timeSeconds) * 1000 + 10000;

// The child decodes on its own thread only: Magick++'s worker threads would
// each reserve address space the limit counts.
void prepareDecodingChild() { MagickCore::SetMagickResourceLimit(MagickCore::ThreadResource, 1); }

ContainedRun decodingRun() {
  ContainmentOptions options;
  options.addressSpaceHeadroom = kMemoryBudgetBytes + kLibraryHeadroom;
  options.timeLimitMs = kDecodeTimeLimitMs;
  options.prepareChild = &prepareDecodingChild;
  return ContainedRun(options);
}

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

Failure unreadableAnswer() { return Failure::of(err::NotAnImage, QStringLiteral("The file's reader gave no picture.")); }

}  // namespace

Status loadContained(ImagingComponent& imaging, const std::function<Status(ImagingComponent&)>& load) {
  const Outcome<QByteArray> answer = decodingRun().run([&load] {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    ImagingComponent inChild;
    if (const Status loaded = load(inChild); !loaded) {
      putFailure(out, loaded.failure());
    } else {
      out << true << qint32(inChild.storedBits());
      putImage(out, inChild.toImage());
    }
    return bytes;
  });
  if (!answer) return answer.failure();
  QDataStream in(*answer);
  bool ok = false;
  in >> ok;
  if (in.status() != QDataStream::Ok) return unreadableAnswer();
  if (!ok) return takeFailure(in);
  qint32 storedBits = 0;
  in >> storedBits;
  const QImage image = takeImage(in);
  if (image.isNull()) return unreadableAnswer();
  imaging.fromImage(image, storedBits);
  return success();
}

Status loadContained(ImagingComponent& imaging, const QString& path, int bits) {
  return loadContained(imaging, [&path, bits](ImagingComponent& inChild) { return inChild.load(path, bits); });
}

Outcome<ImageFileInfo> fileInfoContained(const QString& path) {
  const Outcome<QByteArray> answer = decodingRun().run([&path] {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    const Outcome<ImageFileInfo> info = ImagingComponent::fileInfo(path);
    if (!info) putFailure(out, info.failure());
    else out << true << qint32(info->width) << qint32(info->height) << qint32(info->bitsPerPixel) << info->sizeBytes << info->format;
    return bytes;
  });
  if (!answer) return answer.failure();
  QDataStream in(*answer);
  bool ok = false;
  in >> ok;
  if (in.status() != QDataStream::Ok) return unreadableAnswer();
  if (!ok) return takeFailure(in);
  qint32 width = 0, height = 0, bits = 0;
  ImageFileInfo info;
  in >> width >> height >> bits >> info.sizeBytes >> info.format;
  if (in.status() != QDataStream::Ok) return unreadableAnswer();
  info.width = width;
  info.height = height;
  info.bitsPerPixel = bits;
  return info;
}

}  // namespace gw::imaging
