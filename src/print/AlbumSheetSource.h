#pragma once
// The sheet source of the main window: the album's listing, its chosen
// program and its paging, read through the album's controller.

#include <QWidget>
#include <functional>

#include "album/AlbumController.h"
#include "print/SheetSource.h"

namespace gw {

class AlbumSheetSource : public SheetSource {
 public:
  AlbumSheetSource(const AlbumController& album, const SharedValues& values) : album_(album), values_(values) {}

  SheetMode mode() const override;
  qint64 entriesShown() const override { return album_.pages().nextEntry(); }
  QString folder() const override { return album_.listing().folder(); }
  QString entryName(qint64 entry) const override;
  QString program() const override { return album_.programs().selected(); }
  void makeCurrent(qint64 entry) override {
    if (onCurrentEntry_) onCurrentEntry_(entry);
  }

  // Whoever shows the listing's current entry (the folder chooser's file
  // list) follows the printed entry through this.
  void setCurrentEntryHandler(std::function<void(qint64)> handler) { onCurrentEntry_ = std::move(handler); }

 private:
  const AlbumController& album_;
  const SharedValues& values_;
  std::function<void(qint64)> onCurrentEntry_;
};

}  // namespace gw
