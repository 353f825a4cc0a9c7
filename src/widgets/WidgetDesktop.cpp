/*
 * Lets the base class handle the beep first, then sounds it if a QApplication exists.
 */
#include "widgets/WidgetDesktop.h"

#include <QApplication>

namespace gw {

void WidgetDesktop::beep() {
  Desktop::beep();
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

}  // namespace gw
