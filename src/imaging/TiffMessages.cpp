/*
 * Routes libtiff's error and warning callbacks into one logging category; both are formatted alike
 * and logged at debug level, which the category leaves off by default.
 */
#include "imaging/TiffMessages.h"

#include <tiffio.h>

#include <QLoggingCategory>
#include <QString>
#include <cstdarg>
#include <cstdio>

namespace gw::imaging {

namespace {

Q_LOGGING_CATEGORY(lcTiff, "glyphwork.tiff", QtWarningMsg)

QString formatted(const char* module, const char* format, va_list arguments) {
  char text[512];
  // Longer messages are cut to 511 bytes and a closing zero; the argument list is used up here and
  // cannot be read twice.
  std::vsnprintf(text, sizeof text, format, arguments);
  return module ? QStringLiteral("%1: %2").arg(QString::fromUtf8(module), QString::fromUtf8(text))
                : QString::fromUtf8(text);
}

// Damaged files are common input here; libtiff's complaints are kept for
// whoever enables the category ("glyphwork.tiff.debug=true").
void logTiffError(const char* module, const char* format, va_list arguments) {
  // The text is built only when the category is enabled.
  qCDebug(lcTiff, "error: %s", qPrintable(formatted(module, format, arguments)));
}
void logTiffWarning(const char* module, const char* format, va_list arguments) {
  qCDebug(lcTiff, "warning: %s", qPrintable(formatted(module, format, arguments)));
}

}  // namespace

void ownTiffMessages() {
  TIFFSetErrorHandler(&logTiffError);
  TIFFSetWarningHandler(&logTiffWarning);
}

}  // namespace gw::imaging
