#include "FaultInjection.h"

#include <QImage>

namespace gw::test {

InjectedPngAbort::InjectedPngAbort(const QString& marker)
    : hadPreload_(qEnvironmentVariableIsSet("LD_PRELOAD")), previous_(qgetenv("LD_PRELOAD")) {
  qputenv("PNG_ABORT_MARKER", marker.toLocal8Bit());
  qputenv("LD_PRELOAD", hadPreload_ ? QByteArray(PNG_ABORT_PRELOAD) + ':' + previous_ : QByteArray(PNG_ABORT_PRELOAD));
}

InjectedPngAbort::~InjectedPngAbort() {
  if (hadPreload_)
    qputenv("LD_PRELOAD", previous_);
  else
    qunsetenv("LD_PRELOAD");
  qunsetenv("PNG_ABORT_MARKER");
}

QString writePngThatAborts(const QString& folder) {
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  const QString path = folder + QLatin1Char('/') + kPngAbortMarker;
  picture.save(path, "PNG");
  return path;
}

}  // namespace gw::test
