/*
 * Gathers facts about the processor, kernel, distribution, memory and screen into one SystemInfo.
 * readSystemInfo reads two /proc files and passes their text to the parsers, which open no files
 * themselves. A file that cannot be opened becomes empty text, which parses to an empty model and
 * zero numbers. Qt's own answers then stand in for the processor fields, while the memory size
 * stays 0.
 */
#include "platform/SystemInfo.h"

#include <sys/utsname.h>

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>

#include "platform/Desktop.h"

namespace gw {
namespace {

// Small system files only: a bound keeps a strange /proc from costing much.
QByteArray readSmallFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(1 << 20);
}

// "key<tabs> : value" -> key and value, trimmed; false for other lines.
bool splitField(const QByteArray& line, QByteArray& key, QByteArray& value) {
  // Only the first colon splits, so a value may contain colons. The key is lowercased, so callers
  // must compare it with lowercase names.
  const qsizetype colon = line.indexOf(':');
  if (colon < 0) return false;
  key = line.left(colon).trimmed().toLower();
  value = line.mid(colon + 1).trimmed();
  return true;
}

}  // namespace

CpuInfo parseCpuInfo(const QByteArray& text) {
  CpuInfo info;
  QString fallbackModel;
  QByteArray key;
  QByteArray value;
  for (const QByteArray& line : text.split('\n')) {
    if (!splitField(line, key, value)) continue;
    if (key == "processor") {
      // Lowercasing makes the numbered entries and a textual "Processor" line share this key. A
      // number adds one to the count; other text can only serve as a name.
      bool isNumber = false;
      value.toInt(&isNumber);
      if (isNumber)
        ++info.count;
      else if (fallbackModel.isEmpty())
        fallbackModel = QString::fromUtf8(value);  // older ARM kernels name the model here
    } else if (key == "model name" && info.model.isEmpty()) {
      info.model = QString::fromUtf8(value);
    } else if ((key == "cpu model" || key == "hardware" || key == "cpu") && fallbackModel.isEmpty()) {
      fallbackModel = QString::fromUtf8(value);
    }
  }
  // A "model name" wins wherever it stands in the text; the fallback is used only when there was
  // none.
  if (info.model.isEmpty()) info.model = fallbackModel;
  info.model = tidyProcessorName(info.model);
  return info;
}

quint64 parseMemTotal(const QByteArray& text) {
  QByteArray key;
  QByteArray value;
  for (const QByteArray& line : text.split('\n')) {
    if (!splitField(line, key, value) || key != "memtotal") continue;
    // "MemTotal:   16384 kB" gives the parts "16384" and "kB", so 16384 * 1024 = 16777216 bytes.
    // Without a unit value(1) is empty and the amount counts as bytes.
    const QList<QByteArray> parts = value.simplified().split(' ');
    bool ok = false;
    const quint64 amount = parts.value(0).toULongLong(&ok);
    if (!ok) return 0;
    const QByteArray unit = parts.value(1).toLower();
    if (unit == "kb") return amount * 1024;
    if (unit == "mb") return amount * 1024 * 1024;
    return amount;
  }
  return 0;
}

QString tidyProcessorName(const QString& name) {
  static const QRegularExpression marks(QStringLiteral(R"(\((R|TM|C)\))"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression clock(QStringLiteral(R"(@\s*[\d.]+\s*[GM]Hz)"),
                                        QRegularExpression::CaseInsensitiveOption);
  // Unlike the other two patterns this one is case-sensitive. The gaps that removals leave are
  // closed by simplified().
  static const QRegularExpression words(QStringLiteral(R"(\b(CPU|Processor)\b)"));
  QString tidy = name;
  tidy.remove(marks).remove(clock).remove(words);
  return tidy.simplified();
}

SystemInfo readSystemInfo(const Desktop& desktop) {
  SystemInfo info;
  const CpuInfo cpu = parseCpuInfo(readSmallFile(QStringLiteral("/proc/cpuinfo")));
  info.processorModel = cpu.model;
  // A text without numbered "processor" entries gives 0, so Qt's thread count is used instead.
  info.processorCount = cpu.count > 0 ? cpu.count : QThread::idealThreadCount();
  if (info.processorModel.isEmpty()) info.processorModel = QSysInfo::currentCpuArchitecture();

  utsname names{};
  if (uname(&names) == 0) {
    info.systemName = QString::fromLocal8Bit(names.sysname);
    info.systemRelease = QString::fromLocal8Bit(names.release);
  } else {
    info.systemName = QSysInfo::kernelType();
    info.systemRelease = QSysInfo::kernelVersion();
  }
  info.distribution = QSysInfo::prettyProductName();

  info.physicalMemoryBytes = parseMemTotal(readSmallFile(QStringLiteral("/proc/meminfo")));
  info.screenBitsPerPixel = desktop.screenDepth();
  return info;
}

}  // namespace gw
