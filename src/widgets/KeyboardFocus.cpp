/*
 * Answers two keyboard questions for self-drawn widgets, whether a key event presses them and how
 * the focus frame is painted, keeping no state between calls.
 */
#include "widgets/KeyboardFocus.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace gw {

namespace {

bool onlyModifiers(const QKeyEvent& event, Qt::KeyboardModifiers allowed) {
  // Clears the permitted bits and demands that nothing is left: with none allowed, Shift+Space
  // leaves Shift and fails. The keypad bit is tolerated throughout, because Qt sets it on the
  // keypad's own Enter.
  return !(event.modifiers() & ~(allowed | Qt::KeypadModifier));
}

bool isReturnOrEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

void paintFocusFrame(QPainter& painter, const QWidget& widget, const QRect& area) {
  QStyleOptionFocusRect focus;
  focus.initFrom(&widget);
  focus.rect = area;
  widget.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, &widget);
}

bool isActivationKey(const QKeyEvent& event, Qt::KeyboardModifiers allowed) {
  return (event.key() == Qt::Key_Space || isReturnOrEnter(event.key())) && onlyModifiers(event, allowed);
}

bool isEnterKey(const QKeyEvent& event) { return isReturnOrEnter(event.key()) && onlyModifiers(event, {}); }

}  // namespace gw
