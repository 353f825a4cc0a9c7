/*
 * Turns a SystemInfo into the four report lines, one function for each, with a substitute where
 * the processor model or the system's name is empty.
 */
#include "viewers/about/AboutReport.h"

#include <algorithm>

namespace gw {

QString withThousands(quint64 number) {
  QString digits = QString::number(number);
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
  return digits;
}

QString processorLine(const SystemInfo& info) {
  if (info.processorModel.isEmpty()) return QStringLiteral("Math Coprocessor = present");
  return QStringLiteral("Processor  =  %1  x  %2").arg(info.processorModel).arg(std::max(info.processorCount, 1));
}

QString systemLine(const SystemInfo& info) {
  // Trimming drops the joining blank when either part is empty; the distribution steps in only
  // when both are blank.
  QString name = (info.systemName + QLatin1Char(' ') + info.systemRelease).trimmed();
  if (name.isEmpty()) name = info.distribution;
  return QStringLiteral("Operating System  =  ") + name;
}

QString memoryLine(const SystemInfo& info) {
  return QStringLiteral("Physical Memory  =  %1 Kb RAM").arg(withThousands(info.physicalMemoryBytes / 1024));
}

QString colorDepthLine(const SystemInfo& info) {
  // 2 to the bits per pixel; a depth past 63 bits would not fit a number.
  const int bits = std::clamp(info.screenBitsPerPixel, 0, 63);
  // The one must be 64 bits wide, as shifting a plain int by 32 or more is undefined. A depth of
  // 16 gives 65,536, and 0 gives 1.
  return QStringLiteral("Color Depth  =  %1 colors").arg(withThousands(quint64(1) << bits));
}

AboutReport buildAboutReport(const SystemInfo& info) {
  return {processorLine(info), systemLine(info), memoryLine(info), colorDepthLine(info)};
}

}  // namespace gw
