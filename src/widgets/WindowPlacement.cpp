#include "widgets/WindowPlacement.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "settings/WindowPosition.h"

namespace gw {

namespace {

// Lives from placing a window until its frame is known, then puts the
// frame where it belongs if the frame went above and left of it, and goes.
class FrameKeeper : public QObject {
 public:
  FrameKeeper(QWidget& window, QPoint place) : QObject(&window), window_(window), place_(place) {
    setObjectName(kName);
    window.installEventFilter(this);
  }

  static constexpr QLatin1String kName{"gwFrameKeeper"};

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object != &window_) return false;
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::WindowActivate:
        keepFrame();
        break;
      case QEvent::Hide:
        deleteLater();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void keepFrame() {
    const QWindow* handle = window_.windowHandle();
    if (!handle || !window_.isVisible() || handle->frameMargins().isNull()) return;
    // The window manager put the client area where the frame was meant to
    // go; any other place is a move of the user's, which stays.
    if (window_.geometry().topLeft() == place_ && window_.pos() != place_) window_.move(place_);
    window_.removeEventFilter(this);
    deleteLater();
  }

  QWidget& window_;
  const QPoint place_;
};

QList<QRect> availableScreenAreas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
  return areas;
}

}  // namespace

void placeWindow(QWidget& window, QPoint frameTopLeft) {
  if (QLayout* layout = window.layout()) layout->activate();
  // The program's caption bar, or the window manager's title, is about a
  // line of text high.
  const int titleHeight = QFontMetrics(window.font()).height() + 6;
  const QPoint place =
      settings::reachableWindowPosition(frameTopLeft, window.frameGeometry().size(), titleHeight, availableScreenAreas());
  window.move(place);
  for (QObject* old : window.findChildren<QObject*>(FrameKeeper::kName, Qt::FindDirectChildrenOnly)) delete old;
  new FrameKeeper(window, place);
}

}  // namespace gw
