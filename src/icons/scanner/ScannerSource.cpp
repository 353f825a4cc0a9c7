#include "icons/scanner/ScannerDevice.h"

namespace gw {

QString ScannerSource::displayText() const {
  QString text = (vendor + QLatin1Char(' ') + model).trimmed();
  if (text.isEmpty()) return name;
  return text + QStringLiteral(" (") + name + QLatin1Char(')');
}

}  // namespace gw
