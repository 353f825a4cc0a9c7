// The settings file's parse and the store's reads on files that once cost
// gigabytes: one section header as long as a line may be, and a file of the
// largest size read made of such lines; and the parse of a file of that
// size made of comment lines, which are kept. Each benchmark reports the
// process's peak resident memory (run one at a time with --benchmark_filter
// to read it per case).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "settings/Settings.h"
#include "settings/SettingsCatalogue.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"

namespace {

// "[a/a/.../a]" of the given length, newline included.
QByteArray deepHeader(qsizetype length) {
  QByteArray line = "[a";
  while (line.size() + 3 < length) line += "/a";
  return line + "]\n";
}

QByteArray oneDeepHeader() { return "[Album]\nLeft=7\n" + deepHeader(64 * 1024 - 2) + "Deep=1\n"; }

QByteArray fileOfDeepHeaders() {
  QByteArray text;
  const QByteArray line = deepHeader(64 * 1024 - 2);
  while (text.size() + line.size() <= gw::settings::kMaxSettingsFileBytes) text += line;
  return text;
}

// The largest file read, made of the shortest comment lines, each kept.
QByteArray fileOfComments() {
  QByteArray text = "[Album]\n";
  while (text.size() + 2 <= gw::settings::kMaxSettingsFileBytes) text += "#\n";
  return text;
}

void reportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

void parse(benchmark::State& state, const QByteArray& text) {
  for (auto _ : state) benchmark::DoNotOptimize(gw::settings::parseSettingsText(text).values.size());
  state.SetBytesProcessed(state.iterations() * text.size());
  reportPeakMemory(state);
}

void BM_ParseOneDeepHeader(benchmark::State& state) { parse(state, oneDeepHeader()); }
void BM_ParseFourMiBOfDeepHeaders(benchmark::State& state) { parse(state, fileOfDeepHeaders()); }
void BM_ParseFourMiBOfComments(benchmark::State& state) { parse(state, fileOfComments()); }

// Ten reads of a value, as a script option's run makes them, from a file
// holding one deep header.
void BM_TenReadsBesideADeepHeader(benchmark::State& state) {
  QTemporaryDir folder;
  const QString path = folder.filePath("settings.ini");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(oneDeepHeader()) < 0) {
    state.SkipWithError("cannot write the settings file");
    return;
  }
  file.close();
  const gw::settings::SettingsStore store(path);
  const QString album = QString(gw::settings::section::Album);
  for (auto _ : state)
    for (int i = 0; i < 10; ++i)
      benchmark::DoNotOptimize(
          store.readValue(gw::settings::RegistryRoot::LocalMachine, album, QStringLiteral("Left")).text);
  reportPeakMemory(state);
}

BENCHMARK(BM_ParseOneDeepHeader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFourMiBOfDeepHeaders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFourMiBOfComments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenReadsBesideADeepHeader)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
