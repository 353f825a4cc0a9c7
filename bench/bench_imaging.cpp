// Converting a 5120 x 2880 photo to PNG, JPEG, TIFF LZW, PCX and BMP at 24
// bits through the imaging component, beside ImageMagick's convert on the
// same file and format; the default 8-bit PNG and PCX conversions by the
// program itself beside convert's PNG8: and 256-colour PCX, each in its own
// process, with its peak memory and the PSNR of the result against the
// photo; and the time a decompression bomb takes to refuse.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <chrono>
#include <vector>

extern char** environ;

#include "imaging/ImagingComponent.h"
#include "imaging/ImagingLimits.h"
#include "imaging/magick/MagickLibraryBackend.h"
#include "imaging/heif/HeifFamilyLibraryBackend.h"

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
    if (!component.load(photoPath()) || !component.save(out, target.code, 24, 20))
      state.SkipWithError("conversion failed");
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

// One program run in its own process: wall time and peak resident memory
// (wait4's rusage, as GNU time reports it).
struct ChildRun {
  bool ok = false;
  double seconds = 0;
  double peakMiB = 0;
};

ChildRun runMeasured(const QString& program, const QStringList& arguments) {
  std::vector<QByteArray> words{QFile::encodeName(program)};
  for (const QString& argument : arguments) words.push_back(QFile::encodeName(argument));
  std::vector<char*> argv;
  for (QByteArray& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  // The program names the file it wrote; that line would break the table.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakMiB = double(usage.ru_maxrss) / 1024.0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// Peak signal-to-noise ratio of the written file against the photo, in dB
// (over R, G and B); the file is read by the imaging component.
double psnrAgainstPhoto(const QString& written) {
  const QImage source = QImage(photoPath()).convertToFormat(QImage::Format_RGB32);
  gw::ImagingComponent component;
  if (!component.load(written)) return 0;
  const QImage result = component.toImage().convertToFormat(QImage::Format_RGB32);
  if (result.size() != source.size()) return 0;
  double squares = 0;
  for (int y = 0; y < source.height(); ++y) {
    const QRgb* a = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    const QRgb* b = reinterpret_cast<const QRgb*>(result.constScanLine(y));
    for (int x = 0; x < source.width(); ++x) {
      const int red = qRed(a[x]) - qRed(b[x]), green = qGreen(a[x]) - qGreen(b[x]), blue = qBlue(a[x]) - qBlue(b[x]);
      squares += double(red * red + green * green + blue * blue);
    }
  }
  const double meanSquare = squares / (3.0 * source.width() * source.height());
  return meanSquare == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / meanSquare);
}

// The default 8-bit conversions: the program's --convert (PNG and PCX at
// 8 bits, the save options' default for PNG) and ImageMagick's nearest
// equivalents.
struct EightBitTarget {
  const char* extension;
  QStringList ourOptions;
  QStringList theirOptions;  // before the output file name
  const char* theirPrefix;   // prefixed to the output file name
};

const EightBitTarget kEightBitTargets[] = {
    {"png", {}, {}, "PNG8:"},
    {"pcx", {"--bits", "8"}, {"-colors", "256", "-type", "Palette"}, ""},
};

void reportRun(benchmark::State& state, const std::vector<ChildRun>& runs, const QString& out) {
  double peak = 0;
  for (const ChildRun& run : runs) peak = std::max(peak, run.peakMiB);
  state.counters["peak_MiB"] = peak;
  state.counters["PSNR_dB"] = psnrAgainstPhoto(out);
}

void BM_Glyphwork8Bit(benchmark::State& state) {
  const EightBitTarget& target = kEightBitTargets[state.range(0)];
  state.SetLabel(target.extension);
  const QString out = workFolder().filePath(QStringLiteral("ours8.") + target.extension);
  std::vector<ChildRun> runs;
  for (auto _ : state) {
    const ChildRun run = runMeasured(QStringLiteral(GLYPHWORK_PROGRAM),
                                     QStringList{QStringLiteral("--convert"), photoPath(), out} + target.ourOptions);
    if (!run.ok) state.SkipWithError("glyphwork --convert failed");
    state.SetIterationTime(run.seconds);
    runs.push_back(run);
  }
  reportRun(state, runs, out);
}
BENCHMARK(BM_Glyphwork8Bit)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_ImageMagick8Bit(benchmark::State& state) {
  const EightBitTarget& target = kEightBitTargets[state.range(0)];
  state.SetLabel(target.extension);
  const QString program = convertProgram();
  if (program.isEmpty()) {
    state.SkipWithError("ImageMagick's convert is not installed");
    return;
  }
  const QString out = workFolder().filePath(QStringLiteral("theirs8.") + target.extension);
  const QStringList arguments =
      QStringList{photoPath()} + target.theirOptions + QStringList{QString::fromLatin1(target.theirPrefix) + out};
  std::vector<ChildRun> runs;
  for (auto _ : state) {
    const ChildRun run = runMeasured(program, arguments);
    if (!run.ok) state.SkipWithError("convert failed");
    state.SetIterationTime(run.seconds);
    runs.push_back(run);
  }
  reportRun(state, runs, out);
}
BENCHMARK(BM_ImageMagick8Bit)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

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
  gw::imaging::useLinkedHeifFamilyBackend();
  gw::imaging::initialiseLimits();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
