#pragma once
// The thumbnail sheet printer: the album's entries, or the icons of the
// chosen program, as a grid of equal square cells over as many pages as
// they need, each page headed by the product, page number, date and time,
// each cell optionally captioned. A file that cannot be read does not stop
// the sheet: its cell stays empty and the run goes on.

#include <QDateTime>
#include <functional>
#include <optional>

#include "platform/Failure.h"
#include "print/SheetLayoutFit.h"
#include "print/SheetSource.h"
#include "settings/AppContext.h"

class QPainter;
class QPrinter;

namespace gw {

class ThumbnailSource;

class SheetPrinter {
 public:
  SheetPrinter(AppContext& context, SheetSource& source);

  // Shows the main window's title ("Printing icon 3 in 60...", then
  // "Image Viewer").
  void setTitleHandler(std::function<void(const QString&)> handler) { setTitle_ = std::move(handler); }
  // The moment the header lines show; the system clock unless set.
  void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
  // Where the pictures of listed files are decoded: unset, in this process;
  // the album's helper pool keeps a decoder that crashes or hangs on a
  // file from taking the program down (that file's cell stays empty).
  void setThumbnailSource(ThumbnailSource* source) { thumbnails_ = source; }

  // Prints the sheet on the printer (null: there is none) with that
  // layout. False when no document was sent: nothing to print, no
  // printer, or the job failed.
  bool print(QPrinter* printer, const SheetLayoutInUse& layout);
  bool isPrinting() const { return printing_; }

 private:
  void paintSheet(QPrinter& printer, QPainter& painter, const SheetLayoutInUse& inUse);
  void showTitle(const QString& title) const;
  // Passes invalid pictures and invalid property values over; reports the rest.
  void fail(const Failure& failure);

  AppContext& context_;
  SheetSource& source_;
  std::function<void(const QString&)> setTitle_;
  std::function<QDateTime()> clock_;
  ThumbnailSource* thumbnails_ = nullptr;
  std::optional<BusyPointer> busy_;
  bool printing_ = false;
};

}  // namespace gw
