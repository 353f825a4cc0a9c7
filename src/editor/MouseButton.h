#pragma once
// The mouse buttons as the editor numbers them (left 1, right 2, middle 4),
// and the conversion from Qt's.

#include <Qt>

#include "settings/SharedValues.h"

namespace gw::editor {

// MouseButton itself lives with the shared values, which keep the button of
// the last palette click.

inline MouseButton fromQt(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::None;
  }
}

// The one button pressed during a move when exactly the left or exactly the
// right one is down; None for any other set.
inline MouseButton singleDrawingButton(Qt::MouseButtons buttons) {
  if (buttons == Qt::LeftButton) return MouseButton::Left;
  if (buttons == Qt::RightButton) return MouseButton::Right;
  return MouseButton::None;
}

}  // namespace gw::editor
