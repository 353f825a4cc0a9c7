#pragma once
// What the about box reports on this computer, read from Linux sources:
// /proc/cpuinfo (processor model and count), uname and QSysInfo
// (operating system), /proc/meminfo (physical memory) and the screen depth.
// The parsers take the files' text so tests can feed their own.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace gw {

class Desktop;

struct SystemInfo {
  QString processorModel;  // "Intel Core i5-8250U"; empty when unknown
  int processorCount = 0;  // 0 when unknown
  QString systemName;      // kernel name, "Linux"
  QString systemRelease;   // kernel release, "6.1.0-18-amd64"
  QString distribution;    // "Debian GNU/Linux 12 (bookworm)"; may be empty
  quint64 physicalMemoryBytes = 0;
  int screenBitsPerPixel = 0;
};

struct CpuInfo {
  QString model;
  int count = 0;
};

// The first "model name" (or, on processors without one, "Processor",
// "cpu model" or "Hardware") and the number of "processor" entries.
CpuInfo parseCpuInfo(const QByteArray& text);
// MemTotal in bytes (the file gives kibibytes); 0 when absent.
quint64 parseMemTotal(const QByteArray& text);
// Marketing marks and the clock rate taken out of a processor name:
// "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz" -> "Intel Core i5-8250U".
QString tidyProcessorName(const QString& name);

// Reads the running system; the depth comes from the desktop services.
SystemInfo readSystemInfo(const Desktop& desktop);

}  // namespace gw
