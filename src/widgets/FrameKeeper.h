#pragma once
// Keeps one window's frame on its place: the place it was given, and
// across a hide and show, the place it was hidden at. The window is moved
// by its inner area, by the frame known at that moment; once the window
// manager has framed it (it maps the window then), the window is moved
// again so the frame stands on the place. Moved by the program, or by the
// user once shown, the window stands where it was put.

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

namespace gw {

// The frame the platform reports around the window now (none before the
// window exists or is framed).
QMargins knownFrame(const QWidget& window);

class FrameKeeper : public QObject {
 public:
  // The window's keeper, made on first use; it lives as long as the window.
  static FrameKeeper& of(QWidget& window);
  static const FrameKeeper* find(const QWidget& window);

  void keepAt(QPoint frameTopLeft);

  // Until the window has been seen on its place, that place is where it
  // stands: the window manager has not framed it yet. A hidden window
  // stands where it was last seen.
  QPoint framePosition() const;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  explicit FrameKeeper(QWidget& window);

  void settle();
  void moveTo(QPoint inner);
  bool exposed() const;
  void finish();

  QPointer<QWidget> window_;
  QPoint place_;
  // Where the inner area was last asked to go.
  QPoint requestedInner_;
  bool pending_ = false;
  int looks_ = 0;
  int moves_ = 0;
};

}  // namespace gw
