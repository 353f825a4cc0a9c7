#pragma once
// The main window's tool tips: while the pointer rests on a toolbar button
// the window's title shows the button's tip and the hover frame marks it;
// off the buttons the title goes back to "Image Browser". A timer looks at
// the widget under the pointer, every 1000 ms at first and every 500 ms
// from the first time it finds the pointer off the buttons. The pointer is
// followed through the enter and leave events of the program's windows, so
// that leaving them counts as off the buttons on every platform.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "widgets/PointerTracker.h"

class QWidget;

namespace gw {

class MainToolbar;

// The main window as the tips use it.
struct TipWindow {
  std::function<void(const QString&)> setTitle;
  // Redraws the caption bar in the active colours.
  std::function<void()> paintActiveCaption;
};

class TipTimer : public QObject {
  Q_OBJECT
 public:
  static constexpr int kFirstInterval = 1000;
  static constexpr int kInterval = 500;

  TipTimer(MainToolbar& toolbar, TipWindow window, QObject* parent = nullptr);

  // Where the pointer is: the widget it last entered and has not left,
  // unless a test says otherwise.
  void setPointerProbe(std::function<QWidget*()> probe) { probe_ = std::move(probe); }

  void start() { timer_.start(); }
  void stop() { timer_.stop(); }
  bool isActive() const { return timer_.isActive(); }
  int interval() const { return timer_.interval(); }

  // One look at the pointer (the timer's tick).
  void tick();

 private:
  MainToolbar& toolbar_;
  TipWindow window_;
  PointerTracker& pointer_ = PointerTracker::ofApplication();
  std::function<QWidget*()> probe_;
  QTimer timer_;
  QPointer<QWidget> last_;
};

}  // namespace gw
