#pragma once
// The four report lines of the about box, built from system information so
// tests can force every input.

#include <QString>
#include <QtGlobal>

#include "platform/SystemInfo.h"

namespace gw {

struct AboutReport {
  QString processor;
  QString system;
  QString memory;
  QString colorDepth;
};

// "Processor  =  Intel Core i5-8250U  x  4"; "Math Coprocessor = present"
// when the processor is unknown.
QString processorLine(const SystemInfo& info);
// "Operating System  =  Linux 6.1.0-18-amd64".
QString systemLine(const SystemInfo& info);
// "Physical Memory  =  16,384 Kb RAM".
QString memoryLine(const SystemInfo& info);
// "Color Depth  =  65,536 colors".
QString colorDepthLine(const SystemInfo& info);
AboutReport buildAboutReport(const SystemInfo& info);

// Digits in groups of three separated by commas: 16777216 -> "16,777,216".
QString withThousands(quint64 number);

}  // namespace gw
