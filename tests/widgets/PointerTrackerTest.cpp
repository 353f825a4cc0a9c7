// Which widget the pointer is over, from enter and leave events alone, in
// the order Qt sends them (leaves innermost first, enters outermost first).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QWidget>

#include "widgets/PointerTracker.h"

namespace gw {
namespace {

void enter(QWidget& widget) {
  QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QCoreApplication::sendEvent(&widget, &event);
}

void leave(QWidget& widget) {
  QEvent event(QEvent::Leave);
  QCoreApplication::sendEvent(&widget, &event);
}

TEST(PointerTracker, FollowsTheProgramsWidgetsAndKnowsWhenThePointerLeftThemAll) {
  PointerTracker tracker;
  QWidget window;
  QWidget* bar = new QWidget(&window);
  QWidget* button = new QWidget(bar);
  QWidget* page = new QWidget(&window);
  QWidget other;
  EXPECT_EQ(tracker.widgetUnderPointer(), nullptr);

  enter(window);
  enter(*bar);
  enter(*button);
  EXPECT_EQ(tracker.widgetUnderPointer(), button);
  leave(*button);  // back onto the bar, which it never left
  EXPECT_EQ(tracker.widgetUnderPointer(), bar);
  leave(*bar);
  enter(*page);
  EXPECT_EQ(tracker.widgetUnderPointer(), page);

  // Out of the window straight into another window of the program, whose
  // enter may come before the first window's leaves.
  enter(other);
  leave(*page);
  leave(window);
  EXPECT_EQ(tracker.widgetUnderPointer(), &other);

  leave(other);
  EXPECT_EQ(tracker.widgetUnderPointer(), nullptr);

  // A widget that goes away is not reported.
  enter(window);
  enter(*button);
  delete button;
  EXPECT_EQ(tracker.widgetUnderPointer(), nullptr);
}

}  // namespace
}  // namespace gw
