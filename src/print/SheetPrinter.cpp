/*
 * Prints a sheet of thumbnails, from the checks before the job to the last cell. print turns away
 * a second run, an empty source and a null printer, then hands paintSheet to printDocument, which
 * supplies the painter. paintSheet opens the program's icons or copies the listing, then for each
 * cell gets a picture, draws it with its caption, moves the cursor and lets events run. Both
 * report through fail, which passes over the failures that only leave a cell empty.
 */
#include "print/SheetPrinter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <vector>

#include "album/ThumbnailSource.h"
#include "icons/IconDecodeService.h"
#include "icons/ProgramIconRun.h"
#include "imaging/ImagingComponent.h"
#include "platform/FailureReport.h"
#include "print/PrintDocument.h"
#include "print/PrinterChoice.h"
#include "print/PrinterPen.h"
#include "print/SheetLayout.h"
#include "print/SheetPicture.h"

namespace gw {

namespace {

const QString kModule = QStringLiteral("GLYPH1");
const QString kRoutine = QStringLiteral("C_Print");
const QString kIdleTitle = QStringLiteral("Image Viewer");

// A thumbnail made elsewhere, as the cell shows it: on the surface colour.
Outcome<QImage> cellPicture(const ThumbnailResult& result, const QColor& surface) {
  if (result.failure) {
    // A batch taken over by the album (a page turned meanwhile) leaves the
    // rest of the cells empty without a word.
    if (result.failure->number == err::Cancelled) return Failure::of(err::InvalidPicture);
    return *result.failure;
  }
  if (result.picture.isNull()) return Failure::of(err::InvalidPicture);
  // Painting onto an opaque canvas of the same size puts the surface colour behind the transparent
  // parts of the picture.
  QImage canvas(result.picture.size(), QImage::Format_RGB32);
  canvas.fill(surface);
  QPainter painter(&canvas);
  painter.drawImage(0, 0, result.picture);
  painter.end();
  return canvas;
}

}  // namespace

SheetPrinter::SheetPrinter(AppContext& context, SheetSource& source) : context_(context), source_(source) {}

void SheetPrinter::showTitle(const QString& title) const {
  if (setTitle_) setTitle_(title);
}

void SheetPrinter::fail(const Failure& failure) {
  // These two pass without a word and leave busy_ as it is; any other failure is reported and
  // clears it, even in the middle of a sheet, whose loop then goes on.
  if (failure.number == err::InvalidPicture || failure.number == err::InvalidPropertyValue) return;
  reportUnexpected(context_.prompter, context_.desktop, kModule, kRoutine, failure);
  busy_.reset();
}

bool SheetPrinter::print(QPrinter* printer, const SheetLayoutInUse& layout) {
  if (printing_) {
    // A second request while a sheet is going out would interleave two
    // documents on one printer.
    context_.desktop.beep();
    return false;
  }
  // Comes after the check of printing_, so a refused second request leaves the busy state of the
  // running job alone.
  busy_.emplace();
  if (source_.entriesShown() == 0) {
    context_.desktop.beep();
    context_.prompter.message(kPrintErrorTitle, QStringLiteral("Nothing to print."), MessageIcon::Warning);
    busy_.reset();
    return false;
  }
  if (!printer) {
    context_.desktop.beep();
    context_.prompter.message(kPrintErrorTitle, kNoPrinterText, MessageIcon::Critical);
    busy_.reset();
    return false;
  }
  // The sheet's loop lets events run, and one of them may call print again; the flag has to stay
  // up for the whole job to stop that call.
  printing_ = true;
  const Status job = printDocument(*printer, [&](QPainter& painter) { paintSheet(*printer, painter, layout); });
  printing_ = false;
  if (!job) fail(job.failure());
  busy_.reset();
  return job.ok();
}

void SheetPrinter::paintSheet(QPrinter& printer, QPainter& painter, const SheetLayoutInUse& inUse) {
  const PrintLayout& layout = inUse.layout;
  const SheetMode mode = source_.mode();
  const QString program = mode == SheetMode::Program ? source_.program() : QString();
  const QColor surface = QGuiApplication::palette().color(QPalette::Base);
  auto now = [this] { return generalDateTime(clock_ ? clock_() : QDateTime::currentDateTime()); };

  PrinterPen pen(painter, sheetFont());
  const QSize cellSize = inUse.cellSize;
  SheetCursor cursor(layout);

  // Moves the pen down three lines; on page 1 the empty line printed after the icon count makes it
  // four. The time is read anew for each page.
  auto printHeader = [&] {
    pen.print(sheetHeaderLine(mode, cursor.page(), now(), program));
    pen.print(QStringLiteral(" "));
    pen.print(QStringLiteral(" "));
  };
  pen.moveTo(QPoint(layout.imageXOffset, kFirstHeaderTop));
  printHeader();

  // The program is read, and its icons decoded, by the decoding helper.
  std::optional<ProgramIconsOutside> icons;
  if (mode == SheetMode::Program) {
    const Outcome<int> count = programIconCountOutside(program);
    if (count) {
      // The count goes into the shared values, where both n and the loop's test for the last icon
      // read it.
      context_.values.iconCount = *count;
      icons.emplace(program);
    } else {
      fail(count.failure());
    }
  }
  const qint64 n = mode == SheetMode::Program ? qint64(context_.values.iconCount) : source_.entriesShown();
  pen.print(QString());

  // The listing as it is now: the events let through during the run may
  // change the album's folder, and the sheet must not mix two listings.
  std::vector<QString> paths;
  std::vector<QString> names;
  if (mode == SheetMode::Listing) {
    const QString folder = source_.folder();
    for (qint64 k = 0; k < n; ++k) {
      names.push_back(source_.entryName(k));
      paths.push_back(sheetEntryPath(folder, names.back()));
    }
  }
  if (mode == SheetMode::Listing && thumbnails_) {
    std::vector<ThumbnailJob> jobs;
    // Job k is the file of cell k; the loop relies on this order when it asks for take(k).
    for (const QString& path : paths) jobs.push_back({ThumbnailJobKind::ImageFile, path, 0});
    thumbnails_->begin(std::move(jobs));
  }

  qint32 iconIndex = 0;
  ImagingComponent picture;
  for (qint64 k = 0; k < n; ++k) {
    QString name;
    // Stays unset when the program's icons could not be counted: the cells are then blank, and
    // that failure is not raised again for each of them.
    std::optional<Outcome<QImage>> made;
    if (mode == SheetMode::Program) {
      if (icons) made = sheetPictureOfIcon(icons->icon(iconIndex), surface);
      // Counted up before the caption is made, so the icon at index 0 is captioned "icon 1".
      ++iconIndex;
    } else {
      source_.makeCurrent(k);
      name = names[size_t(k)];
      const QString& path = paths[size_t(k)];
      made = thumbnails_ ? cellPicture(thumbnails_->take(int(k)), surface) : sheetPictureOfFile(path, surface);
    }
    // A cell whose picture cannot be had stays empty rather than showing
    // the previous entry's picture again.
    picture.release();
    if (made && made->ok())
      picture.fromImage(made->value());
    else if (made)
      fail(sheetFailureOf(made->failure()));

    const QPoint cell = cursor.cell();
    if (picture.hasBitmap()) picture.render(painter, QRect(cell, cellSize));

    pen.moveTo(cell + QPoint(layout.captionXOffset, layout.captionYOffset));
    if (layout.printIconCaption) {
      if (mode == SheetMode::Program) {
        pen.print(pen.fitted(programCaption(iconIndex), inUse.captionRoom));
        // With captions on, the last icon ends the loop here, before the cursor can start another
        // page.
        if (iconIndex == context_.values.iconCount) break;
      } else {
        pen.print(pen.fitted(listingCaption(k, name), inUse.captionRoom));
      }
    }

    // The cursor already stands on the new page, so the header carries the new number; from page 2
    // on it starts at the very top, not at kFirstHeaderTop.
    if (cursor.advance()) {
      printer.newPage();
      pen.moveTo(QPoint(0, 0));
      printHeader();
    }
    showTitle(sheetProgressTitle(k + 1, n));
    context_.desktop.letEventsRun();
  }
  // Ends the batch begun before the loop, under the same condition.
  if (mode == SheetMode::Listing && thumbnails_) thumbnails_->cancel();
  showTitle(kIdleTitle);
}

}  // namespace gw
