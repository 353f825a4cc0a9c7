/*
 * Runs one image conversion from the command line under the same rules as the save-options dialog,
 * with no window. The arguments become a request, the request is played into a SaveOptionsModel as
 * if a user had clicked it, and the resulting options drive the load and the save. The choices go
 * in as entry, depth, flavour and quality, because an earlier one can reset a later one. Choices
 * and paths are checked before the source is decoded.
 */
#include "convert/ScriptConversion.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QTextStream>

#include "convert/FormatLookup.h"
#include "convert/ImageConversion.h"
#include "convert/SaveOptionsModel.h"
#include "imaging/FormatCodes.h"
#include "imaging/FormatTable.h"
#include "imaging/ImagingComponent.h"
#include "platform/Paths.h"
#include "settings/HeldSettings.h"
#include "settings/Settings.h"
#include "settings/SharedValues.h"

namespace gw {

namespace {

// One error number serves all refused arguments; the text tells them apart.
Failure usageError(const QString& text) { return Failure::of(err::InvalidPropertyValue, text); }

// Empty text, a fraction such as "8.5", trailing letters and numbers beyond the range of int all
// give nullopt.
std::optional<int> wholeNumber(const QString& text) {
  bool ok = false;
  const int number = text.toInt(&ok);
  return ok ? std::optional<int>(number) : std::nullopt;
}

}  // namespace

// The range of N is written out in the text and must be kept equal to kEntryCount - 1.
QString scriptConversionUsage() {
  return QStringLiteral(
      "  glyphwork --convert SRC DST [--entry N] [--bits B] [--flavor K] [--quality Q]\n"
      "                                   convert the image SRC into DST as \"Convert image\" does;\n"
      "                                   N: the entry of the \"File Save Options\" format list (0 to 28;\n"
      "                                   default: by DST's extension); B: bits per pixel; K: flavor\n"
      "                                   position from 0; Q: quality factor (defaults: the dialog's)\n");
}

// The first two arguments are taken as the paths whatever they look like; the rest is read as
// pairs of option and number. An option given twice keeps its last number. Ranges are not checked
// here, since they depend on the entry and are left to runScriptConversion().
Outcome<ScriptConversionRequest> parseScriptConversion(const QStringList& arguments) {
  if (arguments.size() < 2) return usageError(QStringLiteral("--convert needs a source and a target file."));
  ScriptConversionRequest request;
  request.source = arguments.at(0);
  request.target = arguments.at(1);
  for (qsizetype i = 2; i < arguments.size(); i += 2) {
    const QString& option = arguments.at(i);
    if (i + 1 >= arguments.size()) return usageError(option + QStringLiteral(" needs a number."));
    const std::optional<int> number = wholeNumber(arguments.at(i + 1));
    if (!number)
      return usageError(option + QStringLiteral(" needs a whole number, not \"") + arguments.at(i + 1) + '"');
    if (option == QLatin1String("--entry"))
      request.entry = number;
    else if (option == QLatin1String("--bits"))
      request.bits = number;
    else if (option == QLatin1String("--flavor"))
      request.flavor = number;
    else if (option == QLatin1String("--quality"))
      request.quality = number;
    else
      return usageError(QStringLiteral("Unknown option ") + option);
  }
  return request;
}

// Returns the absolute path of the file written, which may have gained an extension.
Outcome<QString> runScriptConversion(const ScriptConversionRequest& request, int displayDepth) {
  const int entry = request.entry.value_or(GetFormatIndex(request.target));
  if (entry < 0 || entry >= SaveOptionsModel::kEntryCount)
    return usageError(QStringLiteral("There is no format entry ") + QString::number(entry) + '.');

  // The model keeps a reference to these values, so they are declared before it and outlive it.
  // The aspect-ratio switch comes from the stored settings, as do the icon sizes that load()
  // reads.
  SharedValues values;
  values.preserveAspectRatio = settings::readFlag(settings::PreserveAspectRatio);
  SaveOptionsModel model(values);
  model.load();
  model.selectEntry(entry);
  if (request.bits) {
    // Checked here because clickDepth() silently ignores a depth the entry does not offer. The
    // depth precedes the quality since at "LEAD" it decides which presets apply.
    if (!model.depthEnabled(*request.bits))
      return usageError(SaveOptionsModel::entryNames().at(entry) + QStringLiteral(" is not written at ") +
                        QString::number(*request.bits) + QStringLiteral(" bits per pixel."));
    model.clickDepth(*request.bits);
  }
  if (request.flavor) {
    // An entry without flavours has an empty list, so any number is refused, 0 included. "LEAD" is
    // such an entry once it is selected.
    if (*request.flavor < 0 || *request.flavor >= model.flavors().size())
      return usageError(SaveOptionsModel::entryNames().at(entry) + QStringLiteral(" has no flavor ") +
                        QString::number(*request.flavor) + '.');
    model.chooseFlavor(*request.flavor);
  }
  if (request.quality) {
    // As typed into the dialog: a preset position for "LEAD" at 1 bit, the
    // custom box otherwise, with the dialog's range rules.
    const QString name = SaveOptionsModel::entryNames().at(entry);
    const int quality = *request.quality;
    // The list is empty when the entry, or its chosen flavour, takes no quality.
    if (model.presetList() == SaveOptionsModel::PresetList::Empty)
      return usageError(name + QStringLiteral(" takes no quality factor."));
    if (model.presetList() == SaveOptionsModel::PresetList::OneBitLead) {
      if (quality < 0 || quality >= model.presets().size())
        return usageError(name + QStringLiteral(" at 1 bit takes the quality 0 or 1."));
      model.choosePreset(quality);
    } else {
      // The preset has to come before the number: choosing "CUSTOM" replaces a box value below 2
      // by 20, so "--quality -3" at "LEAD" would be lost in the other order.
      model.choosePreset(SaveOptionsModel::kCustomPreset);
      model.setBoxText(QString::number(quality));
    }
  }
  if (!model.ok()) return usageError(QStringLiteral("The quality factor is out of range."));
  // Nothing is asked here: the FlashPix type makes no difference.
  const SaveOptionsModel::Options options = model.chosenOptions();

  const QString source = QFileInfo(request.source).absoluteFilePath();
  QString target = QFileInfo(request.target).absoluteFilePath();
  // Only a name without a dot gets the format's extension; any other is kept, even if its ending
  // does not match the entry. This comes before the comparison with the source, which needs the
  // final name.
  if (!fileNameOfPath(target).contains(QLatin1Char('.'))) target += QLatin1Char('.') + GetFormatExt(options.formatCode);
  if (isSameFile(source, target))
    return usageError(QStringLiteral("Source and destination file is the same. Cannot convert."));
  // The folder is not created. Failing here saves decoding a picture that could not be written.
  if (!QFileInfo(target).absoluteDir().exists()) return Failure::of(err::PathNotFound);

  if (Status budget = checkConversionBudget(source, options.formatCode, options.bits); !budget) return budget.failure();
  ImagingComponent imaging;
  if (Status loaded = loadConversionSource(imaging, source); !loaded) return loaded.failure();
  if (options.formatCode == format::WindowsIcon) {
    IconTargetOptions icon;
    icon.bits = options.bits;
    icon.preserveAspectRatio = values.preserveAspectRatio;
    icon.displayDepth = displayDepth;
    // The palette exists only in a program with a GUI application object; without one the default
    // white background stays.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      icon.background = QGuiApplication::palette().color(QPalette::Base);
    if (Status written = writeIconTarget(imaging, target, icon); !written) return written.failure();
  } else {
    // nullopt means the loaded picture is to be saved. A failure of the icon set is final and does
    // not fall back to that.
    const std::optional<Status> vector = saveScalableIconSet(source, target, options.formatCode, options.quality);
    const Status saved = vector ? *vector : imaging.save(target, options.formatCode, options.bits, options.quality);
    if (!saved) return saved.failure();
  }
  return target;
}

// Returns 0 once the target is written, with its path on out, and 1 for any failure, with the
// reason on err. The usage text follows only when the arguments could not be parsed.
int convertFromCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err, int displayDepth) {
  const Outcome<ScriptConversionRequest> request = parseScriptConversion(arguments);
  if (!request) {
    err << request.failure().text << "\nUsage:\n" << scriptConversionUsage();
    err.flush();
    return 1;
  }
  // The result is held back until the settings notices are out, so they appear whether the
  // conversion succeeded or failed.
  const Outcome<QString> written = runScriptConversion(*request, displayDepth);
  // The conversion reads and writes the settings: a settings file it had
  // to leave alone is reported once.
  while (const std::optional<settings::HeldSettingsNotice> held = settings::takeHeldSettingsNotice())
    err << "glyphwork: " << settings::heldSettingsText(*held) << '\n';
  if (!written) {
    err << written.failure().text << '\n';
    err.flush();
    return 1;
  }
  out << *written << '\n';
  out.flush();
  return 0;
}

}  // namespace gw
