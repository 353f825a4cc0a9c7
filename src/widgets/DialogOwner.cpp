/*
 * Picks a dialog's owner, asking for the modal window first so that it wins over the active one.
 */
#include "widgets/DialogOwner.h"

#include <QApplication>
#include <QWidget>

namespace gw {

QWidget* dialogOwner(QWidget* fallback) {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return fallback;
}

}  // namespace gw
