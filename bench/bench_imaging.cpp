// Converting a 5120 x 2880 photo to PNG, JPEG, TIFF LZW, PCX and BMP at 24
// bits through the imaging component, beside ImageMagick's convert on the
// same file and format; and the time a decompression bomb takes to refuse.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "imaging/ImagingComponent.h"
#include "imaging/ImagingLimits.h"
#include "imaging/magick/MagickLibraryBackend.h"

namespace {

struct Target {
  const char* extension;
  int code;
  QStringList convertOptions;
};

const Target kTargets[] = {
    {"png", gw::format::Png, {}},
    {"jpg", gw::format::Jpeg444, {"-quality", "93", "-sampling-factor", "1x1"}},
    {"tif", gw::format::TiffLzw, {"-compress", "LZW"}},
    {"pcx", gw::format::Pcx, {}},
    {"bmp", gw::format::WindowsBitmap, {"-type", "TrueColor", "BMP3:"}},
};

QTemporaryDir& workFolder() {
  static QTemporaryDir folder;
  return folder;
}

// A photo-like picture: smooth gradients with fine detail, saved as JPEG.
const QString& photoPath() {
  static const QString path = [] {
    QImage photo(5120, 2880, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
      for (int x = 0; x < photo.width(); ++x)
        line[x] = qRgb((x / 20 + (x * y) % 7) & 255, (y / 12 + x % 5) & 255, ((x + y) / 31) & 255);
    }
    const QString file = workFolder().filePath("photo.jpg");
    photo.save(file, "jpeg", 90);
    return file;
  }();
  return path;
}

QString convertProgram() {
  // The ImageMagick 6 program itself, not a stand-in earlier on the path.
  for (const char* name : {"convert-im6.q16", "convert-im6", "convert"}) {
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!found.isEmpty()) return found;
  }
  return {};
}

void BM_Glyphwork(benchmark::State& state) {
  const Target& target = kTargets[state.range(0)];
  state.SetLabel(target.extension);
  const QString out = workFolder().filePath(QStringLiteral("ours.") + target.extension);
  for (auto _ : state) {
    gw::ImagingComponent component;
    if (!component.load(photoPath()) || !component.save(out, target.code, 24, 20)) state.SkipWithError("conversion failed");
  }
}
BENCHMARK(BM_Glyphwork)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImageMagickConvert(benchmark::State& state) {
  const Target& target = kTargets[state.range(0)];
  state.SetLabel(target.extension);
  const QString program = convertProgram();
  if (program.isEmpty()) {
    state.SkipWithError("ImageMagick's convert is not installed");
    return;
  }
  QString out = workFolder().filePath(QStringLiteral("theirs.") + target.extension);
  QStringList arguments{photoPath()};
  QStringList options = target.convertOptions;
  if (!options.isEmpty() && options.last().endsWith(':')) out = options.takeLast() + out;
  arguments << options << out;
  for (auto _ : state) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(300000) || process.exitCode() != 0) state.SkipWithError("convert failed");
  }
}
BENCHMARK(BM_ImageMagickConvert)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

// A PNG of a few kilobytes claiming 100000 x 100000 pixels: refused from its header.
void BM_RefuseDecompressionBomb(benchmark::State& state) {
  auto be32 = [](quint32 v) {
    const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
  };
  auto chunk = [&](const QByteArray& type, const QByteArray& data) {
    quint32 crc = 0xFFFFFFFF;
    for (char c : type + data) {
      crc ^= quint8(c);
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return be32(quint32(data.size())) + type + data + be32(~crc);
  };
  const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) +
                         chunk("IHDR", be32(100000) + be32(100000) + QByteArray("\x08\x02\x00\x00\x00", 5)) +
                         chunk("IDAT", qCompress(QByteArray(4 << 20, '\0'), 9).mid(4)) + chunk("IEND", {});
  const QString path = workFolder().filePath("bomb.png");
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(png);
  file.close();
  for (auto _ : state) {
    gw::ImagingComponent component;
    if (component.load(path).errorNumber() != gw::err::NotAnImage) state.SkipWithError("the bomb was not refused");
  }
}
BENCHMARK(BM_RefuseDecompressionBomb)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  gw::imaging::useLinkedMagickBackend();
  gw::imaging::initialiseLimits();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
