// Reading a 4000 x 3000 AVIF photo: the imaging component's decode
// (libheif) in this process, beside avifdec decoding the same file to raw
// Y4M in a process of its own. bench/avif_read.sh times the whole program
// (start, decode in its helper, write) against avifdec.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "imaging/ImageFileReader.h"
#include "imaging/ImagingLimits.h"
#include "imaging/heif/HeifFamilyLibraryBackend.h"

namespace {

// The photo, made once: smooth gradients with noise, so the coder has real work.
const QString& photo() {
  static QTemporaryDir folder;
  static const QString path = [] {
    const QString png = folder.filePath(QStringLiteral("photo.png"));
    const QString avif = folder.filePath(QStringLiteral("photo.avif"));
    QProcess::execute(QStringLiteral("convert"),
                      {QStringLiteral("-size"), QStringLiteral("4000x3000"), QStringLiteral("plasma:fractal"),
                       QStringLiteral("-attenuate"), QStringLiteral("0.3"), QStringLiteral("+noise"),
                       QStringLiteral("Gaussian"), png});
    QProcess::execute(QStringLiteral("avifenc"),
                      {QStringLiteral("--min"), QStringLiteral("20"), QStringLiteral("--max"), QStringLiteral("30"),
                       QStringLiteral("-s"), QStringLiteral("6"), png, avif});
    return avif;
  }();
  return path;
}

void BM_ImagingComponentReadsAvif(benchmark::State& state) {
  const QString path = photo();
  for (auto _ : state) {
    const gw::Outcome<gw::imaging::DecodedFile> decoded = gw::imaging::decodeImageFile(path);
    if (!decoded) state.SkipWithError(decoded.failure().text.toUtf8().constData());
    benchmark::DoNotOptimize(decoded->image.constBits());
  }
}
BENCHMARK(BM_ImagingComponentReadsAvif)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AvifdecToY4m(benchmark::State& state) {
  const QString path = photo();
  QTemporaryDir out;
  for (auto _ : state)
    if (QProcess::execute(QStringLiteral("avifdec"), {path, out.filePath(QStringLiteral("out.y4m"))}) != 0)
      state.SkipWithError("avifdec failed");
}
BENCHMARK(BM_AvifdecToY4m)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  gw::imaging::initialiseLimits();
  gw::imaging::useLinkedHeifFamilyBackend();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
