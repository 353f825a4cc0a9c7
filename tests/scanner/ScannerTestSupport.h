#pragma once
// Helpers of the scanner tests: SANE's virtual "test" scanner configured from
// a copy of tests/fixtures/scanner, and a scripted device that answers from
// a queue.

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <functional>

#include "TestEnvironment.h"
#include "icons/scanner/SaneScanner.h"

namespace gw::test {

// Points SANE_CONFIG_DIR at a copy of the fixture folder. SANE reads the
// variable once, at the first sane_init of the process, so the copy is made
// once and kept until the test program ends.
class SaneTestScanner {
 public:
  SaneTestScanner() {
    static const QTemporaryDir config;
    static const bool prepared = [] {
      const QDir fixtures(fixturePath(QStringLiteral("scanner")));
      for (const QString& name : fixtures.entryList(QDir::Files))
        QFile::copy(fixtures.filePath(name), QDir(config.path()).filePath(name));
      qputenv("SANE_CONFIG_DIR", QFile::encodeName(config.path()));
      // The test backend stays loaded after sane_exit unloads it, so that
      // LeakSanitizer can name it (and its suppression apply) in what it
      // leaves at exit; the handle is never closed on purpose.
#ifdef SANE_TEST_BACKEND
      dlopen(SANE_TEST_BACKEND, RTLD_NOW);
#endif
      return true;
    }();
    (void)prepared;
  }

  // The virtual scanner at 50 dpi (157 x 196 pixels) with a test picture.
  static QList<ScanOption> options(const QString& picture = QStringLiteral("Color pattern")) {
    return {{"mode", QStringLiteral("Color")}, {"resolution", 50}, {"test-picture", picture}};
  }
};

// A device that answers scans from a queue (an empty queue fails with
// 20080) and reports progress twice per scan, stopping when the progress
// asks it to.
class ScriptedScanner : public ScannerDevice {
 public:
  ScriptedScanner& then(Outcome<QImage> result) {
    results_.push_back(std::move(result));
    return *this;
  }
  ScriptedScanner& withSources(QList<ScannerSource> sources) {
    sources_ = std::move(sources);
    return *this;
  }
  ScriptedScanner& failSources(Failure failure) {
    sourcesFailure_ = std::move(failure);
    return *this;
  }

  Outcome<QList<ScannerSource>> sources() override {
    if (sourcesFailure_.number) return sourcesFailure_;
    return sources_;
  }
  Outcome<QImage> scan(const QString& deviceName, const ScanProgress& progress) override {
    ++scans;
    lastDevice = deviceName;
    if (progress) {
      const bool goOn = progress(10);
      if (betweenProgress) betweenProgress();
      if (!goOn || !progress(50)) return Failure::of(err::ScanCancelled, QStringLiteral("cancelled"));
    }
    if (results_.empty()) return Failure::of(err::ScannerFailure, QStringLiteral("no more scans"));
    Outcome<QImage> result = std::move(results_.front());
    results_.pop_front();
    return result;
  }

  int scans = 0;
  QString lastDevice;
  // Runs between the two progress reports of a scan.
  std::function<void()> betweenProgress;

 private:
  std::deque<Outcome<QImage>> results_;
  QList<ScannerSource> sources_;
  Failure sourcesFailure_;
};

}  // namespace gw::test
