#pragma once
// What windows and controllers receive instead of globals: the prompter, the
// desktop services and the shared values.

#include "platform/Desktop.h"
#include "platform/Prompter.h"
#include "settings/SharedValues.h"

namespace gw {

struct AppContext {
  Prompter& prompter;
  Desktop& desktop;
  SharedValues& values;
};

}  // namespace gw
