#pragma once
// The main window's row of eleven picture buttons, Picture3(0) to
// Picture3(10), with the light blue hover frame that marks the button under
// the pointer while tool tips are on. The widget covers the top strip of
// the album's client area. Tab reaches each button; Space or Enter clicks
// the one the keyboard is on, Left and Right move along the row.

#include <QList>
#include <QString>
#include <QWidget>

#include <QLabel>

class QKeyEvent;

namespace gw {

// What each toolbar button does, by its position in the row.
enum class ToolbarButton {
  ChangeDirectory = 0,
  CreateIcon,
  EditIcon,
  ConvertImage,
  ExtractIcon,
  ScreenCapture,
  ScannerInput,
  PrintImages,
  Delete,
  Help,
  Exit,
};
inline constexpr int kToolbarButtonCount = 11;

// The tip text shown in the main window's title for a button.
QString toolbarTipText(ToolbarButton button);

class HoverFrame;

class MainToolbar : public QWidget {
  Q_OBJECT
 public:
  explicit MainToolbar(QWidget* parent = nullptr);

  // Button geometry in pixels (15 twips each): 34 x 34 at x = 15 + 45 i,
  // y = 10.
  static QRect buttonRect(int index);
  // The hover frame, 44 x 45, 5 pixels left of and above the button.
  static QRect hoverFrameRect(int index);

  QWidget* button(int index) const { return buttons_.value(index); }
  // The index of a toolbar button, or -1 for any other widget.
  int indexOf(const QWidget* widget) const;

  void showHoverFrame(int index);
  void hideHoverFrame();
  bool hoverFrameVisible() const;
  QRect hoverFrameGeometry() const;

  // The delete button shows the full or the empty trash can.
  void setTrashFull(bool full);
  bool trashFull() const { return trashFull_; }

 signals:
  void clicked(gw::ToolbarButton button);
  void doubleClicked(gw::ToolbarButton button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A key on button index; true when the toolbar took it.
  bool keyPressed(int index, const QKeyEvent& key);

  QList<QLabel*> buttons_;
  HoverFrame* frame_ = nullptr;
  bool trashFull_ = false;
  bool releaseEndsDoubleClick_ = false;
};

}  // namespace gw
