/*
 * Turns clicks on shown slots into the shared selection values, the two status lines and signals.
 * A press stores the slot and describes it; a double click then acts on that stored slot, not on
 * its own argument. What is stored depends on the filter: an icon number in filter 2, otherwise
 * the slot's file.
 */
#include "album/AlbumSelection.h"

#include "album/AlbumTexts.h"
#include "icons/IconHeaderInfo.h"
#include "platform/FailureReport.h"
#include "platform/Paths.h"

namespace gw {

// The context, view, slots and pages are kept as references, so they must outlive this object.
AlbumSelection::AlbumSelection(AppContext& context, AlbumView& view, const AlbumSlots& albumSlots,
                               const PageState& pages, std::function<bool(const QString&)> isTrashed,
                               std::function<void()> refill, QObject* parent)
    : QObject(parent),
      context_(context),
      view_(view),
      slots_(albumSlots),
      pages_(pages),
      isTrashed_(std::move(isTrashed)),
      refill_(std::move(refill)) {}

Outcome<QString> AlbumSelection::sGetImageInfo(const QString& path) const {
  if (usesIconHeaderReader(path)) return sGetImageInfo_Icon(path);
  // The path plays no part here: the line belongs to selectedSlot, so callers must have selected
  // the slot that holds this file.
  const int slot = context_.values.selectedSlot;
  return slots_.infoLine(slot);
}

void AlbumSelection::slotPressed(int slot, Qt::MouseButton button, QPoint globalPos) {
  // This also turns away numbers outside the page pair, which keeps the slotFiles index below in
  // range.
  if (!slots_.shown(slot)) return;
  SharedValues& values = context_.values;
  view_.moveSelectionFrame(slot, slots_.thumbnailShown());
  // The slot is selected before it is described, so that the description
  // is the clicked slot's own line.
  values.selectedSlot = qint16(slot);
  if (values.filterMode == FilterMode::ProgramsAndLibraries) {
    values.selectedIcon = qint32(pages_.entryOfSlot(slot));
    // Entries count from 0 and the text from 1: entry 0 reads "icon 1". No file is behind it, so
    // the count line keeps its text.
    values.currentFile = QStringLiteral("icon ") + QString::number(values.selectedIcon + 1);
  } else {
    values.currentFile = values.slotFiles[slot];
    const Outcome<QString> info = sGetImageInfo(values.currentFile);
    if (info) {
      view_.setCountLine(*info);
    } else if (info.errorNumber() == err::NotAnImage) {
      view_.setCountLine(info.failure().text);
    } else {
      reportUnexpected(context_.prompter, context_.desktop, QStringLiteral("GLYPHW1"), QStringLiteral("PrintImgInfo"),
                       info.failure());
    }
  }
  view_.setFolderLine(values.currentFile);
  view_.setFolderLineColors({status::kYellow, status::kDarkRed});
  view_.setCountLineColors({status::kLightGreen, status::kNavy});
  // Emitted last, because the menu may open modally and must find the selection complete.
  if (button == Qt::RightButton) emit slotRightClicked(slot, globalPos);
}

void AlbumSelection::slotDoubleClicked(int slot) {
  if (!slots_.shown(slot)) return;
  SharedValues& values = context_.values;
  if (values.selectedSlot < 0) return;
  values.selectedIcon = qint32(pages_.entryOfSlot(values.selectedSlot));
  if (values.filterMode == FilterMode::ProgramsAndLibraries) {
    emit extractIconRequested(values.selectedIcon);
    return;
  }
  const QString file = values.slotFiles[values.selectedSlot];
  if (isTrashed_(file)) {
    context_.prompter.message(QStringLiteral("FYI"), QStringLiteral("This image has already been deleted!"),
                              MessageIcon::Information, Buttons::Ok);
    return;
  }
  values.currentFile = file;
  if (extensionOf(file) == QLatin1String("ico") && fileNameOfPath(file).size() > 3) {
    values.editFileName = file;
    values.editNewImage = false;
    // Cleared before the signal, which returns only when its direct receivers are done, so a flag
    // found set afterwards comes from this edit.
    values.albumNeedsRefresh = false;
    emit editIconRequested(file);
    if (values.albumNeedsRefresh) refill_();
    return;
  }
  const Outcome<QString> info = sGetImageInfo(file);
  // A failed description does not stop the viewer; its text takes the description's place in the
  // caption.
  emit viewImageRequested(file, file + QStringLiteral("  ") + (info ? *info : info.failure().text));
}

}  // namespace gw
