/*
 * Turns an argument list into one icon query or extraction and an exit code. runIconCommandLine
 * picks the command from the second argument, sees that an application object exists, checks the
 * remaining arguments and calls a Runner. The Runner checks the input file first, then passes the
 * reading to runContainedCommand, where a second Runner, built on the streams given there, runs
 * the matching method whose name ends in Here. The exception is info(), which answers directly for
 * files that the icon header reader takes.
 */
#include "icons/IconCommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>

#include "icons/resources/ImageInformationText.h"
#include "icons/ExtractNames.h"
#include "icons/IconBatchExtractor.h"
#include "icons/IconHeaderInfo.h"
#include "icons/ProgramIcons.h"
#include "imaging/ImagingComponent.h"
#include "imaging/IsolatedDecode.h"
#include "platform/ContainedCommand.h"
#include "platform/contained/StopSignals.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"

namespace gw {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kWrongCall = 2;

enum class Command { Info, CountIcons, ExtractIcon, ExtractAllIcons };

// The match is exact and case-sensitive. nullopt means that the arguments are not for these
// commands, which is different from a wrong call.
std::optional<Command> commandOf(const QString& option) {
  if (option == QLatin1String("--info")) return Command::Info;
  if (option == QLatin1String("--count-icons")) return Command::CountIcons;
  if (option == QLatin1String("--extract-icon")) return Command::ExtractIcon;
  if (option == QLatin1String("--extract-all-icons")) return Command::ExtractAllIcons;
  return std::nullopt;
}

QString describeFailure(const Failure& failure) {
  return QStringLiteral("%1 (error %2)").arg(failure.text).arg(failure.number);
}

// Keeps references only, so the argument list and both streams must outlive it. Its int results
// are exit codes that the caller hands on unchanged.
class Runner {
 public:
  Runner(const QStringList& arguments, QTextStream& out, QTextStream& err)
      : arguments_(arguments), out_(out), err_(err) {}

  // The usage goes to err, so a script that reads out does not take it for a result.
  int wrongCall(const QString& why) {
    err_ << "glyphwork: " << why << "\nUsage:\n" << iconCommandLineUsage() << "\n" << iconCommandLineNotes();
    err_.flush();
    return kWrongCall;
  }
  // Returns the exit code, so that a caller can report and leave in one statement.
  int failed(const QString& subject, const Failure& failure) {
    err_ << "glyphwork: " << subject << ": " << describeFailure(failure) << "\n";
    err_.flush();
    return kFailed;
  }

  // A file the option reads: a missing one, a folder, a device or a pipe
  // is a failure.
  bool readable(const QString& path, int& code) {
    // QFileInfo follows symbolic links: a link is judged by its target, and one that points
    // nowhere counts as missing. code is set on failure only.
    const QFileInfo info(path);
    if (!info.exists()) {
      code = failed(path, Failure::of(err::FileNotFound));
      return false;
    }
    // Asked before isFile(), which is false for a folder too and would give it the message for
    // devices and pipes.
    if (info.isDir()) {
      code = failed(path, Failure::of(err::PathFileAccess, QStringLiteral("Is a folder, not a file")));
      return false;
    }
    if (!info.isFile()) {
      code = failed(path, Failure::of(err::PathFileAccess, QStringLiteral("Is a device or pipe, not a file")));
      return false;
    }
    if (!info.isReadable()) {
      code = failed(path, Failure::of(err::PathFileAccess));
      return false;
    }
    return true;
  }

  int info(const QString& path) {
    int code = kDone;
    if (!readable(path, code)) return code;
    if (usesIconHeaderReader(path)) {
      const Outcome<QString> line = sGetImageInfo_Icon(path);
      if (!line) return failed(path, line.failure());
      out_ << *line << "\n";
      return kDone;
    }
    return contained(path, [&path](Runner& run) { return run.pictureInfoHere(path); });
  }

  int countIcons(const QString& path) {
    int code = kDone;
    if (!readable(path, code)) return code;
    return contained(path, [&path](Runner& run) {
      // A file that is no program, or whose resources are malformed, has no
      // icons; one that cannot be read (gone, changed while it was read) is
      // a failure.
      const Outcome<ProgramIcons> icons = ProgramIcons::open(path);
      // With InvalidFileFormat the output is 0 and the exit code kDone, whereas extractAllHere
      // reports that same failure and returns kFailed.
      if (!icons && icons.errorNumber() != err::InvalidFileFormat) return run.failed(path, icons.failure());
      run.out_ << (icons ? icons->count() : 0) << "\n";
      return kDone;
    });
  }

  int extractIcon(const QString& path, int index, const QString& target, const ExtractOptions& options) {
    int code = kDone;
    if (!readable(path, code)) return code;
    return contained(path, [&](Runner& run) { return run.extractIconHere(path, index, target, options); });
  }

  int extractAll(const QString& path, const QString& prefix, bool force, std::optional<int> max,
                 const ExtractOptions& options) {
    int code = kDone;
    if (!readable(path, code)) return code;
    return contained(path, [&](Runner& run) { return run.extractAllHere(path, prefix, force, max, options); });
  }

 private:
  // The file is read in a contained process: a reader that dies on it
  // costs this run only. A run over all icons has no time limit; stop
  // signals reach it instead.
  int contained(const QString& path, const std::function<int(Runner&)>& work) {
    // The work gets a new Runner because out_ and err_ are the caller's streams; what it prints
    // has to go to the streams handed to this callback. For the same reason the lambdas passed in
    // use their run argument and not this.
    return runContainedCommand(
        out_, err_, arguments_,
        [this, &work](QTextStream& out, QTextStream& err) {
          Runner inChild(arguments_, out, err);
          return work(inChild);
        },
        path, kFailed);
  }

  // A picture that is not recognized is still an answer: it gets a line of its own with the file
  // size, and the exit code stays kDone.
  int pictureInfoHere(const QString& path) {
    const qint64 size = QFileInfo(path).size();
    const Outcome<ImageFileInfo> image = imaging::fileInfoContained(path);
    // The album's line, by the one formatter.
    out_ << QString::fromStdString(image ? imageInformationText(image->width, image->height, image->bitsPerPixel, size)
                                         : unrecognizedImageText(size))
         << "\n";
    return kDone;
  }

  int extractIconHere(const QString& path, int index, const QString& target, const ExtractOptions& options) {
    // On success the target's path is the whole output; on failure nothing goes to out.
    const Status written = ExtractICO(path, index, target, options);
    if (!written) return failed(QStringLiteral("icon %1 of %2").arg(index).arg(path), written.failure());
    out_ << target << "\n";
    return kDone;
  }

  int extractAllHere(const QString& path, const QString& prefix, bool force, std::optional<int> max,
                     const ExtractOptions& options) {
    const Outcome<ProgramIcons> icons = ProgramIcons::open(path);
    if (!icons) return failed(path, icons.failure());
    const QFileInfo prefixInfo(prefix);
    // Checked once before the loop, since a missing folder would otherwise fail again for each
    // icon. The prefix "out/app" asks for the folder "out"; "app" asks for the current one.
    if (!prefixInfo.absoluteDir().exists()) return failed(prefixInfo.absolutePath(), Failure::of(err::PathNotFound));
    const int total = icons->count();
    // --max 10 on a program with 3 icons gives 3, and as wanted then equals total, the closing
    // note about --max is left out.
    const int wanted = max ? qMin(*max, total) : total;
    int written = 0, kept = 0, failures = 0, handled = 0;
    // The extractor keeps a reference to the opened program, so icons has to stay alive until
    // after finish() and the destructor.
    IconBatchExtractor extractor(*icons, options);
    // A stop request is looked at between icons only, so the icon in hand is completed. handled
    // goes up in the loop header because a kept icon leaves by continue and has to be counted as
    // well.
    for (int i = 0; i < wanted && !stopRequested(); ++i, ++handled) {
      const QString target = extractedIconName(prefix, i);
      // Tested before extracting: a kept icon costs no decoding and does not become the one whose
      // bitmap ends up in the work file.
      if (!force && FileExists(target)) {
        out_ << "kept " << target << " (already exists)\n";
        ++kept;
        continue;
      }
      const Status done = extractor.extract(i, target);
      if (done) {
        out_ << "wrote " << target << "\n";
        ++written;
      } else {
        // A failed icon is reported and counted, and the run goes on to the next; the failure
        // shows again in the exit code.
        err_ << "glyphwork: icon " << i << " of " << path << ": " << describeFailure(done.failure()) << "\n";
        ++failures;
      }
      // Each line reaches the caller as it is made: the progress of a long run.
      out_.flush();
      err_.flush();
    }
    // Read once, so that the message and the exit code below agree even if a signal comes in while
    // the work bitmap is being written.
    const int stop = stopRequested();
    // Called here and not left to the destructor, which would drop the failure. A work bitmap that
    // cannot be written counts as one failure, so the run can return kFailed with all its icons
    // written.
    if (const Status bitmap = extractor.finish(); !bitmap) {
      err_ << "glyphwork: " << options.workBitmap << ": " << describeFailure(bitmap.failure()) << "\n";
      ++failures;
    }
    out_ << written << (written < 2 ? " icon" : " icons") << " written, " << kept << " kept, " << failures
         << " failed, of " << total << (total < 2 ? " icon" : " icons") << " in " << fileNameOfPath(path) << "\n";
    if (stop)
      err_ << "glyphwork: stopped by " << (stop == SIGINT ? "SIGINT" : "SIGTERM") << " after " << handled << " of "
           << wanted << " icons; every file written is complete\n";
    else if (wanted < total)
      out_ << "stopped after the first " << wanted << " icons (--max " << *max << ")\n";
    out_.flush();
    err_.flush();
    // The shell's convention for a run ended by a signal: SIGINT (2) gives 130 and SIGTERM (15)
    // gives 143. It goes before the failures, which then show in the summary only.
    if (stop) return 128 + stop;
    return failures ? kFailed : kDone;
  }

  const QStringList& arguments_;
  QTextStream& out_;
  QTextStream& err_;
};

// The depth and canvas colour of extraction: the display's, when the
// program has one, else 24 bits on white (the standard window colour).
ExtractOptions displayOptions(std::optional<int> depth) {
  ExtractOptions options;
  options.canvas = QColor(Qt::white);
  // The cast gives null for an application without GUI, and && then stops before the GUI functions
  // are called. The offscreen and minimal platforms are ruled out because their palette and screen
  // are not those of a real display.
  const bool onDisplay = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
                         QGuiApplication::platformName() != QLatin1String("offscreen") &&
                         QGuiApplication::platformName() != QLatin1String("minimal") &&
                         QGuiApplication::primaryScreen();
  if (onDisplay) options.canvas = QGuiApplication::palette().color(QPalette::Base);
  // With GLYPHWORK_SCREEN_DEPTH set, Desktop is asked even when there is no display. A depth given
  // by the caller wins over the result: depth 8 gives 8 whatever is shown, while no depth and
  // shown at 0 give 24.
  const int shown = onDisplay || qEnvironmentVariableIsSet("GLYPHWORK_SCREEN_DEPTH") ? Desktop().writerDepth() : 0;
  options.depth = depth ? *depth : (shown > 0 ? shown : 24);
  if (QCoreApplication::applicationName().isEmpty())
    QCoreApplication::setApplicationName(QStringLiteral("Glyphwork 95"));
  options.workBitmap = userWorkFile(QStringLiteral("glyphtmp.bmp"));
  return options;
}

// The optional flags after the fixed arguments: --depth D and, where
// allowed, --force and --max N. False on anything else.
bool readFlags(const QStringList& rest, bool forceAllowed, std::optional<int>& depth, bool& force, QString& why,
               std::optional<int>* max = nullptr) {
  // A flag may be given once. A second --depth fails with that flag's own message, a second
  // --force or --max falls through to the unexpected argument. After a false return the outputs
  // may already hold the flags read before the error.
  for (qsizetype i = 0; i < rest.size(); ++i) {
    if (rest[i] == QLatin1String("--depth")) {
      bool ok = false;
      // ok starts as false, so --depth as the last argument, with no value behind it, fails in the
      // same way as --depth x.
      const int d = i + 1 < rest.size() ? rest[i + 1].toInt(&ok) : 0;
      if (!ok || (d != 4 && d != 8 && d != 16 && d != 24) || depth) {
        why = QStringLiteral("--depth takes 4, 8, 16 or 24");
        return false;
      }
      depth = d;
      // Steps over the value, which would otherwise be read as a flag itself: in "--depth 8
      // --force" i goes from 0 to 1 here and the loop moves it on to 2.
      ++i;
    } else if (forceAllowed && rest[i] == QLatin1String("--force") && !force) {
      force = true;
    } else if (max && rest[i] == QLatin1String("--max") && !*max) {
      bool ok = false;
      // Reached only when the caller passed a place for the number; without one, --max is an
      // unexpected argument.
      const int n = i + 1 < rest.size() ? rest[i + 1].toInt(&ok) : 0;
      if (!ok || n < 1) {
        why = QStringLiteral("--max takes a number of icons from 1");
        return false;
      }
      *max = n;
      ++i;
    } else {
      why = QStringLiteral("unexpected argument \"%1\"").arg(rest[i]);
      return false;
    }
  }
  return true;
}

// When the options run before the program has made its application object,
// one is made for the run: with the display when the extraction needs its
// depth (falling back to none when there is no display), else without.
class ApplicationForRun {
 public:
  ApplicationForRun(const QStringList& arguments, bool wantsDisplay) {
    // An application that already exists is used as it is; application_ then stays null and the
    // environment is not touched.
    if (QCoreApplication::instance()) return;
    program_ = arguments.value(0, QStringLiteral("glyphwork")).toLocal8Bit();
    argv_[0] = program_.data();
    // The variable is changed for the constructor below only and then put back, so that later
    // readers and child processes see the user's setting. hadPlatform is needed beside previous
    // because an unset variable and an empty one both read as empty bytes.
    const QByteArray previous = qgetenv("QT_QPA_PLATFORM");
    const bool hadPlatform = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    // Only displays that are announced are tried, so a run without one
    // goes straight to the offscreen platform without warnings.
    QByteArray platforms;
    // Qt tries the names in this list from left to right. With both display variables set it
    // becomes "wayland;xcb;offscreen", with neither it is "offscreen", and a platform already set
    // to xcb gives "xcb;offscreen". When no display is wanted, even a platform set by the user
    // gives way to offscreen.
    if (wantsDisplay && hadPlatform) platforms = previous + ';';
    if (wantsDisplay && !hadPlatform && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) platforms += "wayland;";
    if (wantsDisplay && !hadPlatform && !qEnvironmentVariableIsEmpty("DISPLAY")) platforms += "xcb;";
    qputenv("QT_QPA_PLATFORM", platforms + "offscreen");
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
    if (hadPlatform)
      qputenv("QT_QPA_PLATFORM", previous);
    else
      qunsetenv("QT_QPA_PLATFORM");
  }

 private:
  // Qt requires argc and the argv strings to stay valid as long as the application lives, hence
  // members and not locals. They are declared before application_ so that they are destroyed after
  // it.
  QByteArray program_;
  int argc_ = 1;
  char* argv_[2] = {nullptr, nullptr};
  std::unique_ptr<QGuiApplication> application_;
};

}  // namespace

QString iconCommandLineUsage() {
  return QStringLiteral(
      "  glyphwork [FILE]                 open the program (FILE: an image for the icon editor)\n"
      "  glyphwork --info FILE            print the one-line description of an image file\n"
      "  glyphwork --count-icons FILE     print the number of icons in a program or library\n"
      "  glyphwork --extract-icon FILE INDEX OUT [--depth 4|8|16|24]\n"
      "                                   write icon INDEX (from 0) of FILE as the icon file OUT\n"
      "  glyphwork --extract-all-icons FILE PREFIX [--depth 4|8|16|24] [--force] [--max N]\n"
      "                                   write every icon of FILE as PREFIX0.ico, PREFIX1.ico, ...;\n"
      "                                   existing files are kept unless --force is given; --max N\n"
      "                                   takes the first N icons only. SIGINT or SIGTERM stops after\n"
      "                                   the icon in hand: every file written is complete\n");
}

QString iconCommandLineNotes() {
  return QStringLiteral(
      "Without --depth, icons are extracted at the display's depth when there is one, 24 otherwise.\n");
}

std::optional<int> runIconCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  // Both early returns come before an application is made or anything is written, so the program
  // can go on to its normal start.
  if (arguments.size() < 2) return std::nullopt;
  const std::optional<Command> command = commandOf(arguments[1]);
  if (!command) return std::nullopt;
  const bool extracting = *command == Command::ExtractIcon || *command == Command::ExtractAllIcons;
  // Has to exist before displayOptions() asks for the platform and palette, and stays until the
  // function returns. When --depth is given the application made here is offscreen, so the canvas
  // is then white and not the display's colour.
  const ApplicationForRun application(arguments, extracting && !arguments.contains(QStringLiteral("--depth")));
  Runner run(arguments, out, err);
  // Without the program and the option: rest[0] is FILE for each command.
  const QStringList rest = arguments.mid(2);
  std::optional<int> depth;
  bool force = false;
  QString why;
  switch (*command) {
    case Command::Info:
      if (rest.size() != 1) return run.wrongCall(QStringLiteral("--info takes one FILE"));
      return run.info(rest[0]);
    case Command::CountIcons:
      if (rest.size() != 1) return run.wrongCall(QStringLiteral("--count-icons takes one FILE"));
      return run.countIcons(rest[0]);
    case Command::ExtractIcon: {
      // A minimum and not an exact count, as flags may follow from rest[3] on.
      if (rest.size() < 3) return run.wrongCall(QStringLiteral("--extract-icon takes FILE INDEX OUT"));
      bool ok = false;
      const int index = rest[1].toInt(&ok);
      // toInt clears ok for text and for numbers beyond int. An index past the last icon cannot be
      // noticed here, since the file has not been opened yet.
      if (!ok || index < 0) return run.wrongCall(QStringLiteral("INDEX must be a whole number from 0"));
      if (!readFlags(rest.mid(3), false, depth, force, why)) return run.wrongCall(why);
      return run.extractIcon(rest[0], index, rest[2], displayOptions(depth));
    }
    case Command::ExtractAllIcons: {
      if (rest.size() < 2) return run.wrongCall(QStringLiteral("--extract-all-icons takes FILE PREFIX"));
      std::optional<int> max;
      if (!readFlags(rest.mid(2), true, depth, force, why, &max)) return run.wrongCall(why);
      // As the menu command does, a name typed with an extension is cut
      // before it (app.ico -> app); dots in folder names are kept.
      const QString& prefix = rest[1];
      // In "v1.2/app.ico" the slash is at 4, so "v1.2/" is kept whole and only "app.ico" is cut,
      // giving "v1.2/app". Without a slash the position is -1: left(0) is empty and mid(0) is the
      // whole prefix.
      const qsizetype slash = prefix.lastIndexOf(QLatin1Char('/'));
      const QString cut = prefix.left(slash + 1) + iconNamePrefix(prefix.mid(slash + 1));
      if (cut.isEmpty() || cut.endsWith(QLatin1Char('/')))
        return run.wrongCall(QStringLiteral("PREFIX needs the first characters of a file name"));
      return run.extractAll(rest[0], cut, force, max, displayOptions(depth));
    }
  }
  return std::nullopt;
}

std::optional<int> runIconCommandLine(const QStringList& arguments) {
  // Some results, such as the line of info(), are not flushed where they are written; the
  // destructors of these two streams do it on return.
  QTextStream out(stdout);
  QTextStream err(stderr);
  return runIconCommandLine(arguments, out, err);
}

}  // namespace gw
