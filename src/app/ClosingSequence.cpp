#include "app/ClosingSequence.h"

#include "platform/Twips.h"
#include "settings/Settings.h"
#include "settings/WindowPosition.h"

namespace gw {

void ClosingSequence::run(QPoint position) const {
  settings::writeWindowPosition(settings::section::Album, position);
  if (hooks_.offerToEmptyTrash) hooks_.offerToEmptyTrash();
  if (hooks_.releaseImage) hooks_.releaseImage();
  if (hooks_.endProgram) hooks_.endProgram();
}

}  // namespace gw
