#pragma once
// The desktop of the window program: the beep sounds through the widget
// application. The plain Desktop only counts beeps, so the script options
// and helpers need no widget library.

#include "platform/Desktop.h"

namespace gw {

class WidgetDesktop : public Desktop {
 public:
  void beep() override;
};

}  // namespace gw
