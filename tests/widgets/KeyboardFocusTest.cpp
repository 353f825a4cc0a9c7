// The keys that press a self-drawn widget: Space, Return and Enter, from
// the keypad too, with no other modifier than those a widget allows.

#include <gtest/gtest.h>

#include <QKeyEvent>

#include "widgets/KeyboardFocus.h"

namespace gw {
namespace {

// Runs a table of key presses through isActivationKey, which is told the modifiers a widget
// allows, and isEnterKey, which is not, so each row fixes both answers for one event.
TEST(KeyboardFocus, KeysThatPressAWidget) {
  const struct {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    // Modifiers that may be held without stopping the press; the keypad flag need not be listed,
    // as the keypad Enter row activates with NoModifier here.
    Qt::KeyboardModifiers allowed;
    bool activates;
    // Narrower than activates: false for Space, and for Shift+keypad Enter even where Shift is
    // allowed.
    bool enter;
  } cases[] = {
      {"Space", Qt::Key_Space, Qt::NoModifier, Qt::NoModifier, true, false},
      {"Return", Qt::Key_Return, Qt::NoModifier, Qt::NoModifier, true, true},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, Qt::NoModifier, true, true},
      {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, Qt::NoModifier, false, false},
      {"Shift+Space, Shift not allowed", Qt::Key_Space, Qt::ShiftModifier, Qt::NoModifier, false, false},
      {"Shift+Space, Shift allowed", Qt::Key_Space, Qt::ShiftModifier, Qt::ShiftModifier, true, false},
      {"Shift+keypad Enter, Shift allowed", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, Qt::ShiftModifier,
       true, false},
      {"Ctrl+Shift+Space, Shift allowed", Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, Qt::ShiftModifier,
       false, false},
      {"a letter", Qt::Key_A, Qt::NoModifier, Qt::NoModifier, false, false},
      {"Tab", Qt::Key_Tab, Qt::NoModifier, Qt::NoModifier, false, false},
  };
  for (const auto& c : cases) {
    // Both expectations are shared by all rows, so a failure needs the row's name to be traced.
    SCOPED_TRACE(c.name);
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
    EXPECT_EQ(isActivationKey(event, c.allowed), c.activates);
    EXPECT_EQ(isEnterKey(event), c.enter);
  }
}

}  // namespace
}  // namespace gw
