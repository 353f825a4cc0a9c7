// Icons inside a library of 200 icon groups (built here with the mingw-w64
// binutils): counting them, and extracting all of them to icon files the
// way "Extract All Icons" does, beside icoutils' wrestool extracting the
// same groups raw (wrestool -x -t14) on the same file.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "icons/ExtractNames.h"
#include "icons/IconDecodeService.h"
#include "icons/IconBatchExtractor.h"
#include "icons/IconFile.h"
#include "icons/ProgramIconRun.h"
#include "icons/ProgramIcons.h"
#include "platform/HelperExecutable.h"

namespace {

constexpr int kGroups = 200;

void put16(QByteArray& b, qsizetype at, quint16 v) {
  b[at] = char(v & 0xff);
  b[at + 1] = char(v >> 8);
}
void put32(QByteArray& b, qsizetype at, quint32 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xff);
}

// A 32-bit icon image of side x side with alpha: information header, rows,
// AND rows.
QByteArray dib32(int side, int seed) {
  const int rows = side * side * 4, andStride = ((side + 31) / 32) * 4;
  QByteArray dib(40 + rows + andStride * side, '\0');
  put32(dib, 0, 40);
  put32(dib, 4, side);
  put32(dib, 8, 2 * side);
  put16(dib, 12, 1);
  put16(dib, 14, 32);
  for (int i = 0; i < side * side; ++i) {
    dib[40 + 4 * i] = char(i * 3 + seed);
    dib[40 + 4 * i + 1] = char(i * 5);
    dib[40 + 4 * i + 2] = char(seed * 7);
    dib[40 + 4 * i + 3] = char(i % 7 ? 255 : 0);
  }
  return dib;
}

// An icon file of 16, 32 and 48 pixel images, as most program icons are.
QByteArray iconFile(int seed) {
  const QList<QByteArray> images{dib32(16, seed), dib32(32, seed + 1), dib32(48, seed + 2)};
  QByteArray file(6 + 16 * images.size(), '\0');
  put16(file, 2, 1);
  put16(file, 4, quint16(images.size()));
  for (int i = 0; i < images.size(); ++i) {
    const int side = i == 0 ? 16 : i == 1 ? 32 : 48;
    const qsizetype entry = 6 + 16 * i;
    file[entry] = char(side);
    file[entry + 1] = char(side);
    put16(file, entry + 4, 1);
    put16(file, entry + 6, 32);
    put32(file, entry + 8, images[i].size());
    put32(file, entry + 12, file.size());
    file += images[i];
  }
  return file;
}

bool run(const QString& program, const QStringList& arguments, const QString& folder) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.start(program, arguments);
  return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The library, built once for all benchmarks.
struct Library {
  QTemporaryDir folder;
  QString path;
  Library() {
    QString script;
    for (int i = 0; i < kGroups; ++i) {
      const QString name = QStringLiteral("g%1.ico").arg(i);
      QFile file(folder.filePath(name));
      if (!file.open(QIODevice::WriteOnly)) return;
      file.write(iconFile(i));
      // Half named, half numbered groups, as real libraries mix them.
      script += (i % 2 ? QStringLiteral("ICON%1").arg(i) : QString::number(i + 1)) + " ICON \"" + name + "\"\n";
    }
    QFile rc(folder.filePath("icons.rc"));
    if (!rc.open(QIODevice::WriteOnly)) return;
    rc.write(script.toUtf8());
    rc.close();
    if (!run("x86_64-w64-mingw32-windres", {"--preprocessor=cpp", "icons.rc", "-O", "coff", "-o", "icons.o"},
             folder.path()))
      return;
    if (!run("x86_64-w64-mingw32-ld", {"--dll", "-e", "0", "-o", "icons.dll", "icons.o"}, folder.path())) return;
    path = folder.filePath("icons.dll");
  }
};

Library& library() {
  static Library built;
  return built;
}

void BM_CountIcons(benchmark::State& state) {
  const QString path = library().path;
  if (path.isEmpty()) return state.SkipWithError("the mingw-w64 binutils could not build the library");
  int count = 0;
  for (auto _ : state) benchmark::DoNotOptimize(count = gw::IconCount(path));
  if (count != kGroups) state.SkipWithError("wrong icon count");
  state.counters["icons"] = count;
}
BENCHMARK(BM_CountIcons)->Unit(benchmark::kMillisecond);

void BM_ExtractAllIcons(benchmark::State& state) {
  const QString path = library().path;
  if (path.isEmpty()) return state.SkipWithError("the mingw-w64 binutils could not build the library");
  QTemporaryDir out;
  gw::ExtractOptions options{QColor(Qt::white), 24, out.filePath("glyphtmp.bmp")};
  for (auto _ : state) {
    const gw::Outcome<gw::ProgramIcons> program = gw::ProgramIcons::open(path);
    if (!program) return state.SkipWithError("the library could not be read");
    gw::IconBatchExtractor extractor(*program, options);
    for (int i = 0; i < program->count(); ++i) {
      if (!extractor.extract(i, gw::extractedIconName(out.filePath("app"), i)))
        return state.SkipWithError("an icon could not be extracted");
    }
    if (!extractor.finish()) return state.SkipWithError("the work bitmap could not be written");
  }
  state.counters["icons"] = kGroups;
}
BENCHMARK(BM_ExtractAllIcons)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same through ExtractICO icon by icon, which replaces the work bitmap
// on disk for every icon (what the menu command does).
void BM_ExtractIcoOneByOne(benchmark::State& state) {
  const QString path = library().path;
  if (path.isEmpty()) return state.SkipWithError("the mingw-w64 binutils could not build the library");
  QTemporaryDir out;
  gw::ExtractOptions options{QColor(Qt::white), 24, out.filePath("glyphtmp.bmp")};
  for (auto _ : state) {
    const gw::Outcome<gw::ProgramIcons> program = gw::ProgramIcons::open(path);
    if (!program) return state.SkipWithError("the library could not be read");
    for (int i = 0; i < program->count(); ++i) {
      if (!gw::ExtractICO(*program, i, gw::extractedIconName(out.filePath("app"), i), options))
        return state.SkipWithError("an icon could not be extracted");
    }
  }
  state.counters["icons"] = kGroups;
}
BENCHMARK(BM_ExtractIcoOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the window does: the count, and each icon, read by the decoding
// helper (a helper process per request).
void BM_CountIconsOutside(benchmark::State& state) {
  const QString path = library().path;
  if (path.isEmpty()) return state.SkipWithError("the mingw-w64 binutils could not build the library");
  gw::Outcome<int> count = 0;
  for (auto _ : state) count = gw::programIconCountOutside(path);
  if (!count || *count != kGroups) state.SkipWithError("wrong icon count");
}
BENCHMARK(BM_CountIconsOutside)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EveryIconOutside(benchmark::State& state) {
  const QString path = library().path;
  if (path.isEmpty()) return state.SkipWithError("the mingw-w64 binutils could not build the library");
  for (auto _ : state) {
    for (int i = 0; i < kGroups; ++i)
      if (!gw::programIconOutside(path, i)) return state.SkipWithError("an icon could not be read");
  }
  state.counters["icons"] = kGroups;
}
BENCHMARK(BM_EveryIconOutside)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same a run at a time, as a sheet of the program's icons and
// extracting them all read them.
void BM_EveryIconInRuns(benchmark::State& state) {
  const QString path = library().path;
  if (path.isEmpty()) return state.SkipWithError("the mingw-w64 binutils could not build the library");
  for (auto _ : state) {
    gw::ProgramIconsOutside icons(path);
    for (int i = 0; i < kGroups; ++i)
      if (!icons.icon(i)) return state.SkipWithError("an icon could not be read");
  }
  state.counters["icons"] = kGroups;
}
BENCHMARK(BM_EveryIconInRuns)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WrestoolExtractAll(benchmark::State& state) {
  const QString path = library().path;
  if (path.isEmpty()) return state.SkipWithError("the mingw-w64 binutils could not build the library");
  QTemporaryDir out;
  for (auto _ : state) {
    if (!run("wrestool", {"-x", "-t14", "-o", out.path(), path}, out.path()))
      return state.SkipWithError("wrestool (icoutils) is not available");
  }
  if (QDir(out.path()).entryList(QDir::Files).size() != kGroups) state.SkipWithError("wrestool wrote another count");
}
BENCHMARK(BM_WrestoolExtractAll)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  gw::useHelperExecutable(QStringLiteral(GLYPHWORK_PROGRAM));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
