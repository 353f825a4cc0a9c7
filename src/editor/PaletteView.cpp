/*
 * Shows the palette picture and reports presses and double clicks on it, from the mouse or the
 * keyboard, through the same signals. Keys act on a remembered box, which arrow keys and mouse
 * presses move and which is framed while the widget has the focus. The view changes no brush
 * itself: it hands on a button and a position in palette pixels.
 */
#include "editor/PaletteView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <optional>

#include "editor/BrushPalette.h"
#include "editor/PaletteKeys.h"
#include "widgets/KeyboardFocus.h"

namespace gw::editor {

// Reached by Tab only: a click keeps the keyboard where it was.
PaletteView::PaletteView(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::TabFocus); }

void PaletteView::setKeyboardBox(int box) {
  // Clamping keeps the box valid for the frame and for the key presses that use its centre.
  keyboardBox_ = std::clamp(box, 0, kPaletteBoxes - 1);
  update();
}

void PaletteView::setPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void PaletteView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  painter.drawImage(0, 0, picture_);
  if (!hasFocus()) return;
  const QPointF centre = paletteBoxCentre(keyboardBox_);
  // The frame lies 2 pixels inside the box on each side.
  paintFocusFrame(painter, *this,
                  QRect(int(centre.x()) - kBoxPixels / 2 + 2, int(centre.y()) - kBoxPixels / 2 + 2, kBoxPixels - 4,
                        kBoxPixels - 4));
}

void PaletteView::mousePressEvent(QMouseEvent* event) {
  // A press outside the boxes leaves the keyboard box alone but is still reported.
  if (const std::optional<int> box = BrushPalette::boxAt(event->position().x(), event->position().y()))
    setKeyboardBox(*box);
  emit pressed(fromQt(event->button()), event->position());
}

void PaletteView::keyPressEvent(QKeyEvent* event) {
  if (!handleKey(*event)) QWidget::keyPressEvent(event);
}

bool PaletteView::handleKey(const QKeyEvent& event) {
  // Keypad keys carry a modifier of their own, which would otherwise make their arrows fail the
  // no-modifier test below.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  const int key = event.key();
  // Shift presses with the right button.
  if (isActivationKey(event, Qt::ShiftModifier)) {
    emit pressed(modifiers == Qt::ShiftModifier ? MouseButton::Right : MouseButton::Left,
                 paletteBoxCentre(keyboardBox_));
    return true;
  }
  if (modifiers != Qt::NoModifier) return false;
  if (key == Qt::Key_F2) {
    // The press goes out first, as with a mouse, so that a listener has the box before the double
    // click arrives.
    emit pressed(MouseButton::Left, paletteBoxCentre(keyboardBox_));
    emit doubleClicked();
    return true;
  }
  const std::optional<PaletteStep> step = key == Qt::Key_Left    ? std::optional(PaletteStep::Left)
                                          : key == Qt::Key_Right ? std::optional(PaletteStep::Right)
                                          : key == Qt::Key_Up    ? std::optional(PaletteStep::Up)
                                          : key == Qt::Key_Down  ? std::optional(PaletteStep::Down)
                                                                 : std::nullopt;
  if (!step) return false;
  setKeyboardBox(paletteBoxAfter(keyboardBox_, *step));
  // An arrow at the edge counts as handled too, so it isn't passed on to the base class.
  return true;
}

// Qt delivers the second press of a double click here instead of as a press, so pressed is emitted
// just once for the pair.
void PaletteView::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }

}  // namespace gw::editor
