#pragma once
// The conversion for scripts, without windows:
//   glyphwork --convert SRC DST [--entry N] [--bits B] [--flavor K] [--quality Q]
// converts as "Convert image" does. The entry defaults to the one the
// target's extension gives, the depth and flavour to what the options
// dialog selects for that entry, the quality to the dialog's own.

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Failure.h"

class QTextStream;

namespace gw {

struct ScriptConversionRequest {
  QString source;
  QString target;
  std::optional<int> entry;
  std::optional<int> bits;
  std::optional<int> flavor;
  std::optional<int> quality;
};

// The arguments that follow "--convert".
Outcome<ScriptConversionRequest> parseScriptConversion(const QStringList& arguments);

// Writes the target; the path written (with the extension added to a name
// typed without one) or the failure.
Outcome<QString> runScriptConversion(const ScriptConversionRequest& request, int displayDepth);

// The "--help" lines of the option.
QString scriptConversionUsage();

// The whole option: prints the path written on out, or the error's text on
// err; returns the exit code (0 or 1).
int convertFromCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err, int displayDepth);

}  // namespace gw
