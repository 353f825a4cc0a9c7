#pragma once
// What the album controller changes on screen: the 60 slots, the selection
// frame, the page labels and their cursors, the stop button, the two status
// lines and the program list. AlbumClientArea is the window that does it.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include "album/AlbumTexts.h"

namespace gw {

enum class PageSide { Left, Right };
// The three cursors of a page label: a turn back, a turn forward, no turn.
enum class PageCursor { TurnBack, TurnForward, NoTurn };

class AlbumView {
 public:
  virtual ~AlbumView() = default;

  // Empties the slot's picture, hides it and gives it that background.
  virtual void clearSlot(int slot, const QColor& background) = 0;
  // The picture is drawn from the slot's top-left corner inside its border;
  // its transparent parts show the slot's background.
  virtual void setSlotPicture(int slot, const QImage& picture) = 0;
  virtual void setSlotVisible(int slot, bool visible) = 0;
  virtual void setSlotsBackground(const QColor& background) = 0;

  // The frame moves to 3 pixels left of and above the slot.
  virtual void moveSelectionFrame(int slot, bool visible) = 0;
  virtual void hideSelectionFrame() = 0;

  virtual void setPageLabels(const QString& left, const QString& right) = 0;
  virtual void setPageLabelsEnabled(bool enabled) = 0;
  virtual void setPageCursor(PageSide side, PageCursor cursor) = 0;
  // Visible and enabled only while pages are being filled.
  virtual void setStopButtonShown(bool shown) = 0;

  virtual void setFolderLine(const QString& text) = 0;
  virtual void setFolderLineColors(const StatusColors& colors) = 0;
  virtual void setCountLine(const QString& text) = 0;
  virtual void setCountLineColors(const StatusColors& colors) = 0;

  virtual void setProgramList(const QStringList& entries, int selected) = 0;
  // widthTwips: the least width (12 twips a character of the chosen entry);
  // the list is made wide enough to show the chosen entry whole.
  virtual void setProgramListShown(bool shown, int widthTwips) = 0;
};

}  // namespace gw
