/*
 * Puts each question of the Prompter interface to the user as a modal Qt dialog and turns the
 * outcome into the interface's own types. Each method takes its dialog's owner from
 * dialogOwner(parentWindow()) at the time of the call and blocks until the user answers. A
 * cancelled dialog comes back as std::nullopt or false, while the message box reports the button
 * pressed. File requests also pass through qtFileFilter, which rewrites the filter text, and
 * fitColumns, which sizes the dialog before it opens.
 */
#include "widgets/QtPrompter.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QTreeView>

#include "widgets/DialogOwner.h"

namespace gw {

namespace {

QMessageBox::StandardButtons standardButtons(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
  }
  // Reached only by a value outside the enumerators. The switch has no default label, so a
  // compiler can warn when a new enumerator is not handled.
  return QMessageBox::Ok;
}

Answer answerOf(int button) {
  switch (button) {
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Ignore;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Takes QMessageBox::Ok and also any button without a case above, so a button newly added to
    // standardButtons needs its own case here.
    default: return Answer::Ok;
  }
}

QMessageBox::Icon boxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

// Qt's own file dialog opens too narrow for its detail columns ("727...KiB"):
// the size, type and date columns take their contents' width, the name
// the rest, in a dialog wide enough for all four.
void fitColumns(QFileDialog& dialog) {
  const QFontMetrics metrics(dialog.font());
  // Room for about 120 average characters by 30 lines: with 7 by 16 pixel metrics that is 840 x
  // 480. The cap below cuts this to 720 x 480 on a screen with 800 x 600 available.
  QSize wanted(metrics.averageCharWidth() * 120, metrics.height() * 30);
  if (const QScreen* screen = dialog.screen()) wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
  // The size hint wins over the screen cap, so the dialog never becomes smaller than its own
  // layout asks for.
  dialog.resize(dialog.sizeHint().expandedTo(wanted));
  for (QTreeView* view : dialog.findChildren<QTreeView*>()) {
    QHeaderView* header = view->header();
    // Otherwise the last column would take the spare width that is meant for the name column.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

}  // namespace

QString qtFileFilter(const QString& pipeFilter) {
  const QStringList parts = pipeFilter.split(QLatin1Char('|'));
  QStringList filters;
  // Takes off the patterns a description already ends with; without this "Icons (*.ico)" would
  // become "Icons (*.ico) (*.ico)".
  static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    description.remove(trailingPatterns);
    QString patterns = parts[i + 1];
    // Patterns of one filter are parted by spaces, so they bring no ";;" of their own into the
    // joined text, which askFile splits at ";;" again.
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << QStringLiteral("%1 (%2)").arg(description.trimmed(), patterns.trimmed());
  }
  return filters.join(QStringLiteral(";;"));
}

Answer QtPrompter::message(const QString& title, const QString& text, MessageIcon icon, Buttons buttons) {
  QMessageBox box(boxIcon(icon), title, text, standardButtons(buttons), dialogOwner(parentWindow()));
  return answerOf(box.exec());
}

std::optional<QString> QtPrompter::input(const QString& title, const QString& prompt, const QString& defaultText) {
  bool accepted = false;
  const QString text =
      QInputDialog::getText(dialogOwner(parentWindow()), title, prompt, QLineEdit::Normal, defaultText, &accepted);
  // The flag tells a cancelled dialog from an accepted empty text, since getText returns an empty
  // string for both.
  if (!accepted) return std::nullopt;
  return text;
}

std::optional<QColor> QtPrompter::color(const QColor& initial) {
  QColorDialog dialog(initial, dialogOwner(parentWindow()));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.selectedColor();
}

bool QtPrompter::printSetup(QPrinter& printer) {
  // The print dialog, not the page setup dialog: on Linux only it chooses
  // the printer as well as the paper, orientation and copies.
  QPrintDialog dialog(&printer, dialogOwner(parentWindow()));
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  // setOptions replaces the whole set, so options that are on by default, such as the page range,
  // are switched off here.
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
  return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> QtPrompter::askFile(FileMode mode, const FileRequest& merged) {
  QFileDialog dialog(dialogOwner(parentWindow()), merged.title, merged.initialFolder.value_or(QString()));
  dialog.setAcceptMode(mode == FileMode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving must accept a name that does not exist yet; opening must not.
  dialog.setFileMode(mode == FileMode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The shared dialog asks its own overwrite question and appends the
  // default extension itself, so both behave the same in tests.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  const QString filter = qtFileFilter(merged.filter);
  if (!filter.isEmpty()) {
    const QStringList filters = filter.split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    // filterIndex counts from 1 and may be out of range: with three filters 0 gives index 0, 2
    // gives 1 and 7 gives 2. The list has at least one entry here because the filter text is not
    // empty.
    const int index = qBound(1, merged.filterIndex, int(filters.size())) - 1;
    dialog.selectNameFilter(filters[index]);
  }
  if (merged.fileName && !merged.fileName->isEmpty()) dialog.selectFile(*merged.fileName);
  fitColumns(dialog);
  // An accepted dialog without a file counts as cancelled, which also keeps first() off an empty
  // list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

}  // namespace gw
