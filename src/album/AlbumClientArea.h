#pragma once
// The main window's client area (515 x 426 pixels): the open book with its
// 60 slots, the page labels, the selection frame, the stop button, the two
// status lines and the program list, each at its fixed place. The top strip
// is left to the toolbar row, which the window hands over with setToolbar.
// It takes the keyboard for the slots (arrows, Enter, Space, Page Up and
// Page Down); Tab goes on to the toolbar buttons and the page numbers.

#include <QWidget>
#include <array>

#include "album/AlbumView.h"
#include "album/PageState.h"

class QComboBox;
class QLabel;
class QToolButton;

namespace gw {

class AlbumController;
class PageLabel;
class SelectionFrame;
class SlotPicture;

class AlbumClientArea : public QWidget, public AlbumView {
  Q_OBJECT

 public:
  explicit AlbumClientArea(QWidget* parent = nullptr);

  // Connects the mouse on slots, labels, stop button and program list to
  // the controller, which also takes this window as its dialogs' parent.
  void attach(AlbumController& controller);
  // Places the toolbar row over the top strip (0 to 55 pixels); Tab goes
  // from the book to its buttons, then to the page numbers.
  void setToolbar(QWidget* toolbar);

  // AlbumView
  void clearSlot(int slot, const QColor& background) override;
  void setSlotPicture(int slot, const QImage& picture) override;
  void setSlotVisible(int slot, bool visible) override;
  void setSlotsBackground(const QColor& background) override;
  void moveSelectionFrame(int slot, bool visible) override;
  void hideSelectionFrame() override;
  void setPageLabels(const QString& left, const QString& right) override;
  void setPageLabelsEnabled(bool enabled) override;
  void setPageCursor(PageSide side, PageCursor cursor) override;
  void setStopButtonShown(bool shown) override;
  void setFolderLine(const QString& text) override;
  void setFolderLineColors(const StatusColors& colors) override;
  void setCountLine(const QString& text) override;
  void setCountLineColors(const StatusColors& colors) override;
  void setProgramList(const QStringList& entries, int selected) override;
  void setProgramListShown(bool shown, int widthTwips) override;

  // The parts, for the window and for tests.
  SlotPicture* slotPicture(int slot) const { return slots_[size_t(slot)]; }
  PageLabel* pageLabel(PageSide side) const { return side == PageSide::Left ? leftLabel_ : rightLabel_; }
  PageCursor pageCursorOf(PageSide side) const { return side == PageSide::Left ? leftCursor_ : rightCursor_; }
  SelectionFrame* selectionFrame() const { return frame_; }
  QToolButton* stopButton() const { return stop_; }
  QLabel* folderLine() const { return folderLine_; }
  QLabel* countLine() const { return countLine_; }
  QComboBox* programList() const { return programs_; }

 signals:
  void programChosen(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  static void setLineColors(QLabel* line, const StatusColors& colors);
  // A key for the slots; false for any other key.
  bool handleSlotKey(const QKeyEvent& event);

  std::array<SlotPicture*, kSlotCount> slots_{};
  PageLabel* leftLabel_ = nullptr;
  PageLabel* rightLabel_ = nullptr;
  PageCursor leftCursor_ = PageCursor::NoTurn;
  PageCursor rightCursor_ = PageCursor::TurnForward;
  SelectionFrame* frame_ = nullptr;
  QToolButton* stop_ = nullptr;
  QLabel* folderLine_ = nullptr;
  QLabel* countLine_ = nullptr;
  QComboBox* programs_ = nullptr;
  QWidget* toolbar_ = nullptr;
  AlbumController* controller_ = nullptr;
  PageLabel* labelWithFocus_ = nullptr;
};

}  // namespace gw
