/*
 * Writes icons of the album's current program to .ico files, either the selected one to a picked
 * path or a whole run under a picked prefix. Both ways set extractionTarget_ first and then go
 * through ExtractICO(), which passes that target to the replaceable extractor_. The whole run
 * keeps the program's icons in allIcons_ while it lasts, and lets events run between icons so that
 * a stop request can arrive.
 */
#include "app/commands/ExtractionCommands.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include "app/commands/IconSaveRequest.h"
#include "icons/ProgramIcons.h"
#include "platform/FailureReport.h"

namespace gw {

ExtractionCommands::ExtractionCommands(AppContext& context, AlbumActions actions)
    : context_(context), actions_(std::move(actions)) {
  // The held icons serve only while their path equals the program asked for; otherwise, as for a
  // single icon, the program is given by path. The lambda captures this, so the object must stay
  // at its address.
  extractor_ = [this](const QString& program, int index, const QString& target) {
    if (allIcons_ && allIcons_->programPath() == program) return gw::ExtractICO(context_, *allIcons_, index, target);
    return gw::ExtractICO(context_, program, index, target);
  };
}

QString ExtractionCommands::namePrefix(const QString& chosenPath) {
  // Without a slash lastIndexOf() gives -1 and the search for the dot starts at 0. For
  // "/icons.d/app.v2.ico" the slash is at 8, the search starts at 9 and the result is
  // "/icons.d/app".
  const qsizetype slash = chosenPath.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = chosenPath.indexOf(QLatin1Char('.'), slash + 1);
  return dot < 0 ? chosenPath : chosenPath.left(dot);
}

Status ExtractionCommands::ExtractICO(int index) {
  if (!extractor_) return Failure::of(err::PathFileAccess);
  return extractor_(actions_.program(), index, extractionTarget_);
}

void ExtractionCommands::SaveExtractICO() {
  const std::optional<QString> chosen =
      context_.prompter.saveFile(iconSaveRequest(QStringLiteral("Save extracted icon as")));
  if (!chosen) return;
  extractionTarget_ = *chosen;
  // Escape while the icon is read cancels the extraction without a word.
  if (Status written = ExtractICO(context_.values.selectedIcon); !written && written.errorNumber() != err::Cancelled)
    reportUnexpected(context_.prompter, context_.desktop, QStringLiteral("GLYPHW1"), QStringLiteral("SaveExtractICO"),
                     written.failure());
}

void ExtractionCommands::mnuExtractAll_Click() {
  Prompter& prompter = context_.prompter;
  if (actions_.program().isEmpty()) {
    prompter.message(QStringLiteral("FYI"), QStringLiteral("No DLL/EXE to extract from"), MessageIcon::Warning);
    return;
  }
  FileRequest request;
  request.title = QStringLiteral("Enter first characters of icon names");
  request.pathMustExist = true;
  const std::optional<QString> chosen = prompter.saveFile(request);
  if (!chosen || chosen->isEmpty()) return;
  const QString prefix = namePrefix(*chosen);

  const int count = context_.values.iconCount;
  allIcons_.emplace(actions_.program());
  // Drops the held icons on every way out, including the early returns below, so a later single
  // extraction does not find them.
  const auto forgetIcons = qScopeGuard([this] { allIcons_.reset(); });
  auto stopAfter = [&](int extracted) {
    actions_.stopButton(false);
    actions_.folderLine(QStringLiteral("Extraction stopped after %1 of %2 icons").arg(extracted).arg(count));
  };
  // The album's stop button, or Escape, ends the run after the icon in hand.
  actions_.stopButton(true);
  for (int i = 0; i < count; ++i) {
    if (actions_.stopAsked()) return stopAfter(i);
    const QString target = prefix + QString::number(i) + QStringLiteral(".ico");
    if (FileExists(target)) {
      const Answer replace = prompter.message(QCoreApplication::applicationName(),
                                              target + QStringLiteral(" already exists.  Replace existing file?"),
                                              MessageIcon::Question, Buttons::YesNoCancel);
      if (replace == Answer::No) continue;
      // No skips just this icon; Cancel, or any answer other than Yes, ends the whole run and
      // refreshes the status.
      if (replace != Answer::Yes) {
        actions_.stopButton(false);
        actions_.run(actions_.refreshStatus);
        return;
      }
    }
    extractionTarget_ = target;
    // A target that cannot be written, or an icon that cannot be read, is
    // passed over: the next icon follows. Escape pressed while the icons
    // are read cancels the read, and stops the run there.
    if (const Status written = ExtractICO(i); !written && written.errorNumber() == err::Cancelled) return stopAfter(i);
    actions_.folderLine(QStringLiteral("Extracting icon %1 of %2").arg(i).arg(count));
    // Gives a click on the stop button the chance to be handled before stopAsked() is read at the
    // top of the next pass.
    context_.desktop.letEventsRun();
  }
  actions_.stopButton(false);
}

}  // namespace gw
