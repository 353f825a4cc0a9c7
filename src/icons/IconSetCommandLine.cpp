/*
 * Runs the icon-set options and turns each result into an exit code, with the written path on out
 * or a message on err. runIconSetCommandLine picks the option and passes the work to
 * runContainedCommand, whose callback runs makeIcon or extractGroupHere with the child's streams.
 * Misuse ends in wrongCall and other failures in failed; both return the exit code, so callers can
 * return their result directly.
 */
#include "icons/IconSetCommandLine.h"

#include <QFileInfo>
#include <algorithm>

#include "icons/IconDecodeService.h"
#include "icons/IconGroupExtraction.h"
#include "platform/ContainedCommand.h"
#include "imaging/FormatCodes.h"
#include "imaging/IconSizes.h"
#include "imaging/ImagingComponent.h"
#include "imaging/IsolatedDecode.h"

namespace gw {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kWrongCall = 2;

int wrongCall(QTextStream& err, const QString& why) {
  err << "glyphwork: " << why << "\nUsage:\n" << iconSetCommandLineUsage();
  err.flush();
  return kWrongCall;
}

int failed(QTextStream& err, const QString& subject, const Failure& failure) {
  err << "glyphwork: " << subject << ": " << failure.text << " (error " << failure.number << ")\n";
  err.flush();
  return kFailed;
}

int makeIcon(const QStringList& rest, QTextStream& out, QTextStream& err) {
  // The option itself is already stripped: two arguments are source and target, four add --sizes
  // and its list.
  if (rest.size() != 2 && rest.size() != 4) return wrongCall(err, QStringLiteral("--make-icon takes SRC OUT.ico"));
  QList<int> sizes = imaging::defaultIconSizes();
  if (rest.size() == 4) {
    const std::optional<QList<int>> parsed =
        rest[2] == QLatin1String("--sizes") ? imaging::parseIconSizes(rest[3]) : std::nullopt;
    // Empty both when the third argument is not --sizes and when its list does not parse, so one
    // message covers the two cases.
    if (!parsed)
      return wrongCall(err, QStringLiteral("--sizes takes sizes from 16, 20, 24, 32, 40, 48, 64, 96, 128 and 256, "
                                           "separated by commas"));
    sizes = *parsed;
  }
  const QString& source = rest[0];
  const QString& target = rest[1];
  const QString kind = QFileInfo(target).suffix();
  // The target's suffix alone selects the output format, in any letter case; it is checked before
  // the source is looked at, so a bad target counts as a wrong call (2), not a failure (1).
  const bool apple = kind.compare(QLatin1String("icns"), Qt::CaseInsensitive) == 0;
  if (!apple && kind.compare(QLatin1String("ico"), Qt::CaseInsensitive) != 0)
    return wrongCall(err, QStringLiteral("the target of --make-icon must end in .ico or .icns: ") + target);
  if (!QFileInfo::exists(source)) return failed(err, source, Failure::of(err::FileNotFound));
  // Absolute paths are compared so that a relative and a full spelling of one file still match,
  // before anything is written over the source.
  if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
    return failed(err, target,
                  Failure::of(err::PathFileAccess, QStringLiteral("Source and destination file is the same.")));
  // An ".icns" target is an Apple icon, of the sizes it can hold.
  const int code = apple ? format::AppleIcon : format::WindowsIconAllSizes;
  // An empty optional sends the source on to the picture path below. A value settles the command
  // here, whether it holds the rendered pictures or a failure.
  if (std::optional<Outcome<imaging::IconSetPictures>> rendered = imaging::scalableIconSetContained(source, sizes)) {
    if (!*rendered) return failed(err, source, rendered->failure());
    if (const Status saved = saveIconSet(**rendered, target, code); !saved) return failed(err, target, saved.failure());
    out << target << "\n";
    out.flush();
    return kDone;
  }
  // The picture is scaled for each size from at most four times the largest.
  int largest = 256;
  // Starting from 256 keeps the limit at 1024 or more: with --sizes 16,32 the source is still
  // asked for at 4 * 256.
  for (const int size : sizes) largest = std::max(largest, size);
  const Outcome<QImage> picture = iconSetSourceOutside(source, 4 * largest);
  if (!picture) return failed(err, source, picture.failure());
  // Here the sizes travel as a bit mask and one picture serves them all, unlike the ready-made set
  // saved above.
  const Status saved = saveImage(*picture, target, code, 32, imaging::iconSizeMask(sizes));
  if (!saved) return failed(err, target, saved.failure());
  out << target << "\n";
  out.flush();
  return kDone;
}

int extractGroupHere(const QStringList& rest, QTextStream& out, QTextStream& err) {
  if (rest.size() != 3) return wrongCall(err, QStringLiteral("--extract-icon-group takes FILE INDEX OUT.ico"));
  bool ok = false;
  const int index = rest[1].toInt(&ok);
  // ok is false for text that is no number or does not fit an int; a value such as -1 parses and
  // is caught by the second test.
  if (!ok || index < 0) return wrongCall(err, QStringLiteral("INDEX must be a whole number from 0"));
  const Status written = ExtractIconGroup(rest[0], index, rest[2]);
  if (!written) return failed(err, QStringLiteral("icon group %1 of %2").arg(index).arg(rest[0]), written.failure());
  out << rest[2] << "\n";
  out.flush();
  return kDone;
}

// The program's file is read by a helper process: a reader that dies on it
// costs this run only.
int extractGroup(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  // Drops the program name and the option, leaving FILE INDEX OUT.ico.
  const QStringList rest = arguments.mid(2);
  // A wrong argument count is reported directly, without a contained run; this also guarantees
  // that rest[0] exists below.
  if (rest.size() != 3) return extractGroupHere(rest, out, err);
  // The full arguments are passed on, option included, while the callback works on the stripped
  // rest.
  return runContainedCommand(
      out, err, arguments,
      [&rest](QTextStream& childOut, QTextStream& childErr) { return extractGroupHere(rest, childOut, childErr); },
      rest[0], kFailed);
}

}  // namespace

QString iconSetCommandLineUsage() {
  return QStringLiteral(
      "  glyphwork --make-icon SRC OUT.ico [--sizes 16,32,48,256]\n"
      "                                   write an icon file holding the picture SRC at every size given\n"
      "                                   (16, 20, 24, 32, 40, 48, 64, 96, 128, 256; default\n"
      "                                   16,24,32,48,64,128,256): 32-bit with alpha, 256 as PNG;\n"
      "                                   OUT.icns writes an Apple icon of the sizes it holds; any\n"
      "                                   other target is refused\n"
      "  glyphwork --extract-icon-group FILE INDEX OUT.ico\n"
      "                                   write icon group INDEX (from 0) of the program or library FILE\n"
      "                                   as the icon file OUT, every image as stored\n");
}

std::optional<int> runIconSetCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  // value() accepts an index past the end, so a call without arguments matches neither option and
  // returns nullopt. The same holds for value(2) below, where makeIcon then reports the missing
  // source.
  const QString option = arguments.value(1);
  // The source is decoded in a contained process: a reader that dies on it
  // costs this run only.
  if (option == QLatin1String("--make-icon"))
    return runContainedCommand(
        out, err, arguments,
        [&arguments](QTextStream& childOut, QTextStream& childErr) {
          return makeIcon(arguments.mid(2), childOut, childErr);
        },
        arguments.value(2), kFailed);
  if (option == QLatin1String("--extract-icon-group")) return extractGroup(arguments, out, err);
  return std::nullopt;
}

}  // namespace gw
