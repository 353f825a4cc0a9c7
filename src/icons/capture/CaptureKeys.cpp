/*
 * Translates a key code and its modifiers into a capture command in two passes: first the keys
 * whose code alone decides, then the digits, which count only with the keypad modifier.
 */
#include "icons/capture/CaptureKeys.h"

namespace gw {

CaptureKey captureKeyFor(int qtKey, Qt::KeyboardModifiers modifiers) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return CaptureKey::Capture;
    case Qt::Key_Escape: return CaptureKey::Abandon;
    case Qt::Key_PageUp: return CaptureKey::Grow;
    case Qt::Key_PageDown: return CaptureKey::Shrink;
    case Qt::Key_Home: return CaptureKey::ToggleCorner;
    case Qt::Key_Left: return CaptureKey::Left;
    case Qt::Key_Right: return CaptureKey::Right;
    case Qt::Key_Up: return CaptureKey::Up;
    case Qt::Key_Down: return CaptureKey::Down;
    default: break;
  }
  // With Num Lock on the keypad sends digits.
  if (!(modifiers & Qt::KeypadModifier)) return CaptureKey::None;
  // Keypad 9 with Num Lock on arrives as Key_9 with KeypadModifier and gives Grow. The 9 of the
  // main row lacks the modifier and has already left as None.
  switch (qtKey) {
    case Qt::Key_9: return CaptureKey::Grow;
    case Qt::Key_3: return CaptureKey::Shrink;
    case Qt::Key_7: return CaptureKey::ToggleCorner;
    case Qt::Key_4: return CaptureKey::Left;
    case Qt::Key_6: return CaptureKey::Right;
    case Qt::Key_8: return CaptureKey::Up;
    case Qt::Key_2: return CaptureKey::Down;
    default: return CaptureKey::None;
  }
}

}  // namespace gw
