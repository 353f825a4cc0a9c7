#pragma once
// What the program's self-drawn widgets share about the keyboard: the
// style's focus frame, drawn round the part that has the keyboard, and the
// keys that press such a widget.

#include <QRect>
#include <Qt>

class QKeyEvent;
class QPainter;
class QWidget;

namespace gw {

// Draws the style's focus frame for widget round area.
void paintFocusFrame(QPainter& painter, const QWidget& widget, const QRect& area);

// Whether the key presses the widget that has the keyboard: Space, Return
// or Enter, with no modifier but the keypad's and those allowed.
bool isActivationKey(const QKeyEvent& event, Qt::KeyboardModifiers allowed = Qt::NoModifier);
// Return or Enter alone (Space is a button's own key).
bool isEnterKey(const QKeyEvent& event);

}  // namespace gw
