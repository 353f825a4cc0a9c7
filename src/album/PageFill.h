#pragma once
// The filling of the album's page pair: the first pages "1" and "2" after a
// listing (DisplayImages), the page turns, the stop button, and the loop
// that takes thumbnails from the source into the slots until the pages are
// full, the entries run out or the stop button is clicked. The entries are
// the listing's files, or in filter 2 the icons of the chosen program.

#include <QString>
#include <functional>
#include <memory>

#include "album/AlbumSlots.h"
#include "album/AlbumView.h"
#include "album/FolderListing.h"
#include "album/PageState.h"
#include "album/ProgramList.h"
#include "album/ThumbnailSource.h"
#include "settings/AppContext.h"

namespace gw {

class PageFill {
 public:
  // isTrashed: the trash can's lookup (a trashed file shows the deleted
  // picture).
  PageFill(AppContext& context, AlbumView& view, const FolderListing& listing, const ProgramList& programs,
           std::unique_ptr<ThumbnailSource> source, std::function<bool(const QString&)> isTrashed);
  ~PageFill();
  PageFill(const PageFill&) = delete;
  PageFill& operator=(const PageFill&) = delete;

  const PageState& pages() const { return pages_; }
  AlbumSlots& albumSlots() { return slots_; }
  const AlbumSlots& albumSlots() const { return slots_; }
  bool isFilling() const { return filling_; }
  qint64 entryCount() const;
  QString entryPath(qint64 entry) const;
  // The listing's folder as the folder line shows it (no trailing '/').
  QString folderShown() const;

  void ResetPage();
  void ResetAlbums();
  void DisplayImages();
  void turnBack();
  void turnForward();
  void requestStop() { stopRequested_ = true; }
  // The stop button also stops other long work of the album's window (the
  // extraction of all icons), which clears and reads the request here.
  void clearStop() { stopRequested_ = false; }
  bool stopRequested() const { return stopRequested_; }

 private:
  void applyPageCursors();
  void turn(bool forward);
  // Fills slots from the next entry until the pages are full, the entries
  // run out or the stop button is clicked; false when a newer fill took over.
  bool fillSlots();
  // The fill and, unless a newer fill took over (false), the end every fill
  // has: cursors, stop button hidden, labels enabled, the folder line.
  bool fillAndFinish();
  ThumbnailJob jobFor(qint64 entry) const;

  AppContext& context_;
  AlbumView& view_;
  const FolderListing& listing_;
  const ProgramList& programs_;
  std::unique_ptr<ThumbnailSource> source_;
  std::function<bool(const QString&)> isTrashed_;
  PageState pages_;
  AlbumSlots slots_;
  bool stopRequested_ = false;
  bool filling_ = false;
  quint64 fillGeneration_ = 0;
};

}  // namespace gw
