#pragma once
// The album's selection: a click on a shown slot selects and describes it
// (sGetImageInfo), a right click asks for the "&File" pop-up menu, a double
// click opens the slot's file where it belongs (the icon editor, the viewer
// or, in filter 2, the extracted-icon save). The requests are signals that
// run synchronously: a connected window may open modally.

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

#include "album/AlbumSlots.h"
#include "album/AlbumView.h"
#include "album/PageState.h"
#include "platform/Failure.h"
#include "settings/AppContext.h"

namespace gw {

class AlbumSelection : public QObject {
  Q_OBJECT

 public:
  // isTrashed: the trash can's lookup; refill: the album's refill of its
  // first pages, after an editor that asked for it.
  AlbumSelection(AppContext& context, AlbumView& view, const AlbumSlots& albumSlots, const PageState& pages,
                 std::function<bool(const QString&)> isTrashed, std::function<void()> refill,
                 QObject* parent = nullptr);

  // The description of an image: the icon header reader for icon files,
  // otherwise the information line of the selected slot.
  Outcome<QString> sGetImageInfo(const QString& path) const;

  void slotPressed(int slot, Qt::MouseButton button, QPoint globalPos);
  void slotDoubleClicked(int slot);

 signals:
  void slotRightClicked(int slot, QPoint globalPos);
  void extractIconRequested(int iconIndex);
  void editIconRequested(const QString& path);
  void viewImageRequested(const QString& path, const QString& caption);

 private:
  AppContext& context_;
  AlbumView& view_;
  const AlbumSlots& slots_;
  const PageState& pages_;
  std::function<bool(const QString&)> isTrashed_;
  std::function<void()> refill_;
};

}  // namespace gw
