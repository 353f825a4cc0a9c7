#pragma once
// The keys of the screen capture window and what each one asks for. The
// keypad keys work with Num Lock on or off.

#include <Qt>

namespace gw {

enum class CaptureKey {
  None,
  Capture,       // Enter
  Abandon,       // Esc
  Grow,          // Page Up, keypad 9
  Shrink,        // Page Down, keypad 3
  ToggleCorner,  // Home, keypad 7: moves the capture window
  Left,          // Left arrow, keypad 4
  Right,         // Right arrow, keypad 6
  Up,            // Up arrow, keypad 8
  Down,          // Down arrow, keypad 2
};

CaptureKey captureKeyFor(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace gw
