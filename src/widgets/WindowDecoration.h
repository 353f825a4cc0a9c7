#pragma once
// The frame of a window whose title bar is the program's own caption bar.
// The window asks the window manager for no decoration of its own (Qt's
// frameless hint, which X11 window managers read from _MOTIF_WM_HINTS). A
// window manager that decorates it anyway is seen from the frame it reports
// around the window: the caption bar then hides, so the window still shows
// one title bar. Alt+F4 and Ctrl+F4 close the window, also where no window
// manager runs to do it.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <vector>

class QShortcut;
class QWidget;

namespace gw {

class WindowDecoration : public QObject {
 public:
  // Lives as long as captionBar, the title bar shown in window.
  WindowDecoration(QWidget& window, QWidget& captionBar);
  ~WindowDecoration() override;

  // Whether a frame reported around a window carries a title bar of the
  // window manager's: its top is thicker than its other sides.
  static bool hasSystemTitleBar(const QMargins& frame);

  // True once the window manager has been seen decorating the window.
  bool decoratedBySystem() const { return decorated_; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void checkFrame();

  // How many times a window just shown is looked at.
  static constexpr int kLooks = 100;

  QPointer<QWidget> window_;
  QWidget& captionBar_;
  bool decorated_ = false;
  int looks_ = 0;
  std::vector<QPointer<QShortcut>> shortcuts_;
};

}  // namespace gw
