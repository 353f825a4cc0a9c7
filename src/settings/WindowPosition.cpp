#include "settings/WindowPosition.h"

#include "platform/Twips.h"
#include "settings/Settings.h"

namespace gw::settings {

QPoint readWindowPosition(QLatin1String section) {
  return {twipsToPixels(readInteger({section, Left})), twipsToPixels(readInteger({section, Top}))};
}

void writeWindowPosition(QLatin1String section, QPoint pixels) {
  write({section, Left}, pixelsToTwips(pixels.x()));
  write({section, Top}, pixelsToTwips(pixels.y()));
}

}  // namespace gw::settings
