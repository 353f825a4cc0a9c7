#pragma once
// Shared by the fuzz targets: the bytes as a QByteArray, and Qt's image
// warnings (libpng's complaints about damaged data) kept off the output.

#include <QByteArray>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

namespace gw::fuzz {

inline QByteArray bytesOf(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return true;
  }();
  (void)quiet;
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Ends the run as a finding when a property that must hold does not.
inline void require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace gw::fuzz
