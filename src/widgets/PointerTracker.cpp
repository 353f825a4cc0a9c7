#include "widgets/PointerTracker.h"

#include <QCoreApplication>
#include <QEvent>

namespace gw {

PointerTracker::PointerTracker(QObject* parent) : QObject(parent) {
  if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
}

PointerTracker& PointerTracker::ofApplication() {
  QCoreApplication* application = QCoreApplication::instance();
  Q_ASSERT(application);
  const QString name = QStringLiteral("gw-pointer-tracker");
  auto* tracker = application->findChild<PointerTracker*>(name, Qt::FindDirectChildrenOnly);
  if (tracker) return *tracker;
  tracker = new PointerTracker(application);
  tracker->setObjectName(name);
  return *tracker;
}

PointerTracker::~PointerTracker() {
  if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

void PointerTracker::entered(QWidget* widget) { under_ = widget; }

void PointerTracker::left(QWidget* widget) {
  // Qt sends the leave to each widget the pointer leaves, innermost first,
  // and no enter to a parent it was already in: leaving a child returns to
  // its parent, leaving a window leaves the program.
  QWidget* under = under_.data();
  if (under != widget && !(under && widget->isAncestorOf(under))) return;
  under_ = widget->isWindow() ? nullptr : widget->parentWidget();
}

bool PointerTracker::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::Enter || type == QEvent::Leave) && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (type == QEvent::Enter)
      entered(widget);
    else
      left(widget);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace gw
