/*
 * Runs the program's start-up as one fixed sequence: folders, colour-depth questions, window,
 * stored settings, then the file filter. Results go into the shared values, and the window's part
 * is done through hooks, each tested before its call so that an unset one is skipped. Only the
 * colour-depth step can end the program; folder and filter failures are reported and the sequence
 * goes on. listingReady is false from the start and becomes true only when the listing has been
 * set up.
 */
#include "app/StartupSequence.h"

#include <QFileInfo>
#include <algorithm>

#include "platform/Twips.h"
#include "platform/Desktop.h"
#include "platform/FailureReport.h"
#include "platform/Paths.h"
#include "settings/HeldSettings.h"
#include "settings/SettingValue.h"
#include "settings/Settings.h"
#include "settings/WindowPosition.h"

namespace gw {
namespace {

// Depths the unknown-depth question accepts.
constexpr int kKnownDepths[] = {4, 8, 12, 16, 24};
// Below this many bits per pixel the colour-depth warning is given.
constexpr int kAdequateDepth = 12;

// Stored numbers are read leniently; a damaged one is kept inside the
// range of the value it fills.
template <class Int>
Int readClamped(const settings::Setting& setting) {
  // The clamp comes before the cast, so an oversized number stops at the limit instead of
  // wrapping: 70000 read as qint16 gives 32767, and -70000 gives -32768.
  return Int(std::clamp<qint64>(settings::readInteger(setting), std::numeric_limits<Int>::min(),
                                std::numeric_limits<Int>::max()));
}

}  // namespace

StartupSequence::StartupSequence(AppContext& context, StartupHooks hooks)
    : context_(context), hooks_(std::move(hooks)), appFolder_(findAppFolder()) {}

QString StartupSequence::colorDepthWarningText(int depth) {
  return QStringLiteral("Your current ") + QString::number(depth) +
         QStringLiteral(
             "-bit color mode is not adequate to take full advantage of Glyphwork capability.  High-color and "
             "true-color icons cannot be processed.  Please switch your video card to a higher color depth mode.  "
             "The current color depth mode can be verified at any given time from the Glyphwork About box.  Do you "
             "still want to proceed?");
}

QString StartupSequence::unknownDepthPrompt() {
  return QStringLiteral(
      "Enter number of bits per pixel: 4, 8, 12, 16, or 24\n\nNOTE: if unsure, click OK for the "
      "default value.");
}

StartupResult StartupSequence::run() {
  SharedValues& values = context_.values;
  values.listingReady = false;

  // Must precede readAlbumFolder, which falls back on this folder.
  values.appFolder = withTrailingSlash(appFolder_);

  const QPoint stored = settings::readWindowPosition(settings::section::Album);
  if (hooks_.placeWindow) hooks_.placeWindow(stored);

  readAlbumFolder();

  values.selectedSlot = -1;
  if (hooks_.preparePages) hooks_.preparePages();

  // Asked before showWindow, so a refusal ends the program without that hook having run;
  // listingReady then stays false.
  if (!askColorDepth()) return StartupResult::EndProgram;

  {
    // The inner block ends this object's life before the prompter is used for the held settings
    // below.
    BusyPointer busy;

    values.openingScreen = settings::readFlag(settings::OpeningScreen);
    if (hooks_.checkOpeningScreen) hooks_.checkOpeningScreen(values.openingScreen);
    if (values.openingScreen && hooks_.showOpeningScreen) hooks_.showOpeningScreen();

    if (hooks_.showWindow) hooks_.showWindow();
    if (hooks_.showStatusLines) hooks_.showStatusLines();

    // Comes before applyToolTips, which passes on the toolTips value read here.
    readSharedValues();
    applyStoredFilter();

    if (hooks_.applyToolTips) hooks_.applyToolTips(values.toolTips);

    values.currentFile.clear();
    values.listingReady = true;
  }
  settings::tellAboutHeldSettings(context_.prompter);
  return StartupResult::Ready;
}

// Settles the album folder in two attempts: the stored folder, or the program's folder when none
// is stored, and then the program's folder if the first is not found.
void StartupSequence::readAlbumFolder() {
  SharedValues& values = context_.values;
  QString folder = settings::read(settings::ThumbnailsDirRead);
  if (folder.isEmpty()) folder = values.appFolder;
  values.albumFolder = withTrailingSlash(folder);

  // A path that is not a directory gets PathNotFound without the hook being called. The hook can
  // return the same error, and both cases lead to the fallback below.
  Status pointed = QFileInfo(values.albumFolder).isDir() ? success() : Status(Failure::of(err::PathNotFound));
  if (pointed.ok() && hooks_.pointFolderChooser) pointed = hooks_.pointFolderChooser(values.albumFolder);
  if (pointed.ok()) return;
  // Any other error is only reported: the folder stays in the shared values and the stored setting
  // is not replaced.
  if (pointed.errorNumber() != err::PathNotFound) {
    report(pointed.failure());
    return;
  }
  // The stored folder has vanished: start on the program's folder and keep
  // it, so the next start goes there directly.
  values.albumFolder = values.appFolder;
  settings::write(settings::ThumbnailsDirWrite, values.albumFolder);
  if (hooks_.pointFolderChooser) {
    // There is no third attempt; a failure here is reported and start-up continues.
    const Status fallback = hooks_.pointFolderChooser(values.albumFolder);
    if (!fallback.ok()) report(fallback.failure());
  }
}

// Returns false when the program is to end. A depth of 0 means unknown and is also below
// kAdequateDepth, so with the warning enabled both questions are asked, the warning first.
bool StartupSequence::askColorDepth() {
  Desktop& desktop = context_.desktop;
  Prompter& prompter = context_.prompter;
  const int depth = desktop.screenDepth();

  if (settings::readNumber(settings::ColorDepthWarning) != 0.0 && depth < kAdequateDepth) {
    desktop.beep();
    const Answer answer =
        prompter.message(QStringLiteral("WARNING"), colorDepthWarningText(depth), MessageIcon::Warning, Buttons::YesNo);
    if (answer != Answer::Yes) return false;
    // Reached only after Yes: the stored 0 makes the test above false on later starts, so the
    // warning is not repeated.
    settings::write(settings::ColorDepthWarning, QStringLiteral("0"));
  }

  if (depth == 0) {
    desktop.beep();
    const std::optional<QString> entry =
        prompter.input(QStringLiteral("UNKNOWN COLOR MODE!"), unknownDepthPrompt(), QStringLiteral("4"));
    // A cancelled prompt counts as 0, which is not in kKnownDepths, so it ends the program just as
    // an unlisted number does. The comparison is exact: 16 is accepted, 16.5 is not.
    const double typed = entry ? settings::leadingNumber(entry->trimmed()) : 0.0;
    const auto known = std::find(std::begin(kKnownDepths), std::end(kKnownDepths), typed);
    if (known == std::end(kKnownDepths)) return false;
    settings::write(settings::ColorDepthWarning, qint64(*known));
    // Hands the chosen depth to the desktop object, as the screen itself reported none.
    desktop.forceScreenDepth(*known);
  }
  return true;
}

void StartupSequence::readSharedValues() {
  SharedValues& values = context_.values;
  values.preserveAspectRatio = settings::readFlag(settings::PreserveAspectRatio);
  values.imgBackColor = settings::readColor(settings::ImgBackColor);

  PrintLayout& print = values.print;
  print.printIconCaption = settings::readFlag(settings::PrintIconCaption);
  print.printScale = readClamped<qint16>(settings::PrintScale);
  print.imageXOffset = readClamped<qint32>(settings::ImageXOffset);
  print.imageYOffset = readClamped<qint32>(settings::ImageYOffset);
  print.captionXOffset = readClamped<qint32>(settings::CaptionXOffset);
  print.captionYOffset = readClamped<qint32>(settings::CaptionYOffset);
  print.xSpacing = readClamped<qint32>(settings::XSpacing);
  print.ySpacing = readClamped<qint32>(settings::YSpacing);
  print.imagesPerLine = readClamped<qint16>(settings::ImagesPerLine);
  print.linesPerPage = readClamped<qint16>(settings::LinesPerPage);

  values.toolTips = settings::readFlag(settings::ToolTips);
}

void StartupSequence::applyStoredFilter() {
  SharedValues& values = context_.values;
  const qint64 stored = settings::readInteger(settings::FileExtension);
  // Absent (0) lists all files; so does a number that names no filter.
  values.filterMode = stored >= 1 && stored <= 4 ? FilterMode(stored) : FilterMode::AllFiles;
  // The pattern is read for ChosenPattern only; in the other modes filesPattern keeps the value it
  // had.
  if (values.filterMode == FilterMode::ChosenPattern) values.filesPattern = settings::read(settings::FilesPattern);
  // The mode and pattern are stored even when no hook is set.
  if (!hooks_.applyStoredFilter) return;
  const Status applied = hooks_.applyStoredFilter(values.filterMode, values.filesPattern);
  if (!applied.ok()) report(applied.failure());
}

// Every failure of the sequence is reported under the same module and routine names, whichever
// step it came from.
void StartupSequence::report(const Failure& failure) {
  reportUnexpected(context_.prompter, context_.desktop, kStartupModule, kStartupRoutine, failure);
}

}  // namespace gw
