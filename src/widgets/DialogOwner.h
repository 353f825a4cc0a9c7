#pragma once
// The window a dialog opened now belongs to (is transient for): the window
// the user is working in. In this program every window above the main one
// is modal, so that is the topmost modal window; failing one, the active
// window; failing that, `fallback`.

class QWidget;

namespace gw {

QWidget* dialogOwner(QWidget* fallback);

}  // namespace gw
