#pragma once
// The 60 slots of the album's page pair as they are shown: which slots show
// a picture, the information line of each, and the loading of a thumbnail
// into its slot (LoadThumbNail), with the errors that leave a slot hidden
// or read "Unrecognized image!".

#include <QColor>
#include <QImage>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "album/AlbumView.h"
#include "album/PageState.h"
#include "album/ThumbnailSource.h"
#include "settings/AppContext.h"

namespace gw {

class AlbumSlots {
 public:
  // stopRequested tells whether the stop button was clicked during the fill.
  AlbumSlots(AppContext& context, AlbumView& view, std::function<bool()> stopRequested);

  bool shown(int slot) const { return slot >= 0 && slot < kSlotCount && slotVisible_[size_t(slot)]; }
  QString infoLine(int slot) const { return slot >= 0 && slot < kSlotCount ? infoLines_[size_t(slot)] : QString(); }
  // Whether a thumbnail was shown since the fill began.
  bool thumbnailShown() const { return thumbnailShown_; }
  // The path of the file loaded last into a slot.
  QString lastLoadedPath() const { return lastLoadedPath_; }

  // Every slot empty and hidden, on the image background colour.
  void clear();
  void beginFill() { thumbnailShown_ = false; }
  void LoadThumbNail(const ThumbnailJob& job, int slot, ThumbnailResult result);
  // "Image &Background Color" chose a colour (red in the low byte): every
  // slot and the work picture take it at once.
  void setImageBackColor(quint32 color);
  void showDeletedPicture(int slot);
  // The deleted-file picture shown for trashed files.
  static QImage deletedPicture();

 private:
  void loadProgramIcon(const ThumbnailJob& job, int slot, ThumbnailResult result);
  void ThumbNailInFrame(const QString& path, int slot, const ThumbnailResult& result);
  void showSlot(int slot);

  AppContext& context_;
  AlbumView& view_;
  std::function<bool()> stopRequested_;
  std::array<QString, kSlotCount> infoLines_;
  std::array<bool, kSlotCount> slotVisible_{};
  bool thumbnailShown_ = false;
  QString lastLoadedPath_;
  std::optional<QColor> workPictureBackground_;  // the window colour until one is chosen
};

}  // namespace gw
