/*
 * On a timer, compares the widget under the pointer with the one seen last and, when they differ,
 * updates the window title and the toolbar's hover frame.
 */
#include "app/TipTimer.h"

#include "app/MainToolbar.h"

namespace gw {

TipTimer::TipTimer(MainToolbar& toolbar, TipWindow window, QObject* parent)
    : QObject(parent), toolbar_(toolbar), window_(std::move(window)) {
  probe_ = [this] { return pointer_.widgetUnderPointer(); };
  timer_.setInterval(kFirstInterval);
  connect(&timer_, &QTimer::timeout, this, &TipTimer::tick);
}

void TipTimer::tick() {
  QWidget* under = probe_ ? probe_() : nullptr;
  // An unchanged widget ends the tick here, so the title and frame are touched only on a move. A
  // widget destroyed since then reads as null through the QPointer.
  if (under == last_.data()) return;
  last_ = under;

  const int index = toolbar_.indexOf(under);
  if (index >= 0) {
    if (window_.setTitle) window_.setTitle(toolbarTipText(static_cast<ToolbarButton>(index)));
    toolbar_.showHoverFrame(index);
    return;
  }
  toolbar_.hideHoverFrame();
  if (window_.setTitle) window_.setTitle(QStringLiteral("Image Browser"));
  if (window_.paintActiveCaption) window_.paintActiveCaption();
  timer_.setInterval(kInterval);
}

}  // namespace gw
