/*
 * Converts the selected image in one pass: ask for a target, let the user choose the format,
 * complete the name, check the budget, load, write, then store the folder and entry and switch the
 * listing. A cancel or a refused name ends the command before the image is loaded. Failures go
 * through report() and end the command, except in the icon steps and the listing switch, where
 * they are only reported.
 */
#include "convert/FormatConversion.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

#include "convert/FormatLookup.h"
#include "convert/ImageConversion.h"
#include "convert/SaveOptionsModel.h"
#include "convert/SaveOpts.h"
#include "imaging/FormatCodes.h"
#include "imaging/ImagingComponent.h"
#include "platform/Desktop.h"
#include "platform/FailureReport.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "settings/Settings.h"

namespace gw {

namespace {

const QString kModule = QStringLiteral("GLYPHW1");
const QString kRoutine = QStringLiteral("FormatConversion");

}  // namespace

FormatConversion::FormatConversion(const AppContext& context, Hooks hooks)
    : context_(context), hooks_(std::move(hooks)) {
  if (!hooks_.showOptions) {
    // The lambda keeps this, which stays valid because the class cannot be copied or moved.
    hooks_.showOptions = [this](SaveOptionsModel& model) {
      SaveOpts dialog(model, context_.prompter.parentWindow());
      dialog.exec();
    };
  }
}

void FormatConversion::report(const Failure& failure) {
  reportUnexpected(context_.prompter, context_.desktop, kModule, kRoutine, failure);
}

// True means that the message has been shown and the caller must stop. run() asks for the name as
// chosen, and again once an extension has been added.
bool FormatConversion::refuseSameFile(const QString& source, const QString& target) {
  if (!isSameFile(source, target)) return false;
  context_.prompter.message(QStringLiteral("ERROR"),
                            QStringLiteral("Source and destination file is the same. Cannot convert."),
                            MessageIcon::Warning);
  return true;
}

void FormatConversion::run() {
  Prompter& prompter = context_.prompter;
  SharedValues& values = context_.values;
  // A copy, so the source stays the same even if currentFile changes while a dialog is open.
  const QString source = values.currentFile;
  if (source.isEmpty()) {
    prompter.message(QStringLiteral("FYI"),
                     QStringLiteral("No image to convert!\n(Click on an image to select it first)"),
                     MessageIcon::Warning);
    return;
  }

  FileRequest request;
  request.title = QStringLiteral("Convert ") + fileNameOfPath(source) + QStringLiteral(" to");
  request.filter = QStringLiteral("All Files|*.*");
  request.initialFolder = settings::read(settings::ImageSaveDir);
  // Until a conversion has stored its folder, the dialog opens beside the
  // source rather than in whatever folder the program was started from.
  if (request.initialFolder->isEmpty()) request.initialFolder = withTrailingSlash(QFileInfo(source).absolutePath());
  request.fileName = QString();
  request.overwritePrompt = true;
  request.pathMustExist = true;
  const std::optional<QString> chosen = prompter.saveFile(request);
  if (!chosen || chosen->isEmpty()) return;
  QString target = *chosen;
  if (refuseSameFile(source, target)) return;

  SaveOptionsModel model(values);
  model.load();
  // The chosen name only preselects an entry, "png" giving 14. What is written follows the
  // options, so the name's extension and the format can differ.
  model.selectEntry(GetFormatIndex(target));
  hooks_.showOptions(model);
  const SaveOptionsModel::Options options = model.GetOptions(prompter);

  // Any dot in the name counts as an extension: "scan" saved as PNG becomes "scan.png", while
  // "scan.v2" is kept. With "scan.png" as the source, "scan" passes the first check and only the
  // completed name is caught.
  const bool extensionAdded = !fileNameOfPath(target).contains(QLatin1Char('.'));
  if (extensionAdded) target += QLatin1Char('.') + GetFormatExt(options.formatCode);
  if (!options.go) return;
  if (extensionAdded) {
    // The completed name was not the one the dialog checked: it must not be
    // the source, and an existing file is replaced only when the user agrees.
    if (refuseSameFile(source, target)) return;
    if (QFileInfo::exists(target) &&
        prompter.message(request.title, target + QStringLiteral(" already exists.\nDo you want to replace it?"),
                         MessageIcon::Warning, Buttons::YesNo) != Answer::Yes)
      return;
  }

  // Comes before the load, so a conversion over the budget is refused without loading the image
  // for it.
  if (const Status budget = checkConversionBudget(source, options.formatCode, options.bits); !budget) {
    report(budget.failure());
    return;
  }
  ImagingComponent imaging;
  if (const Status loaded = loadConversionSource(imaging, source); !loaded) {
    report(loaded.failure());
    return;
  }

  const bool iconTarget = options.formatCode == format::WindowsIcon;
  if (iconTarget) {
    writeIcon(imaging, target, options.bits);
  } else {
    Status saved = success();
    {
      const BusyPointer busy;
      // No value means that this route does not apply and the loaded image is saved instead. A
      // failure from it is final and does not fall back to that save.
      const std::optional<Status> vector = saveScalableIconSet(source, target, options.formatCode, options.quality);
      saved = vector ? *vector : imaging.save(target, options.formatCode, options.bits, options.quality);
      // Runs after a failed save too, before the failure is reported.
      if (hooks_.restoreCaption) hooks_.restoreCaption();
    }
    if (!saved) {
      report(saved.failure());
      return;
    }
  }

  // Reached after a failed icon write as well, since writeIcon() returns no status.
  settings::write(settings::ImageSaveDir, withTrailingSlash(prompter.currentFolder()));
  settings::write(settings::ImageSaveFormat, qint64{options.entry});
  if (hooks_.switchListing) {
    // Both icon codes lead to the icon listing. The settings are already stored by now, so a
    // failed switch does not undo them.
    const bool iconListing = iconTarget || options.formatCode == format::WindowsIconAllSizes;
    const Status switched = hooks_.switchListing(iconListing ? FilterMode::IconsOnly : FilterMode::AllFiles);
    if (!switched) report(switched.failure());
  }
}

void FormatConversion::writeIcon(ImagingComponent& imaging, const QString& target, int bits) {
  IconTargetOptions options;
  options.bits = bits;
  options.preserveAspectRatio = context_.values.preserveAspectRatio;
  options.displayDepth = context_.desktop.writerDepth();
  options.background = QGuiApplication::palette().color(QPalette::Base);
  // The icon steps report their failure and the command goes on.
  if (const Status written = writeIconTarget(imaging, target, options); !written) report(written.failure());
}

}  // namespace gw
