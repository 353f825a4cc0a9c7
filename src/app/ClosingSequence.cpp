#include "app/ClosingSequence.h"

#include "app/Twips.h"
#include "settings/Settings.h"

namespace gw {

void ClosingSequence::run(QPoint position) const {
  settings::write(settings::AlbumLeft, pixelsToTwips(position.x()));
  settings::write(settings::AlbumTop, pixelsToTwips(position.y()));
  if (hooks_.offerToEmptyTrash) hooks_.offerToEmptyTrash();
  if (hooks_.releaseImage) hooks_.releaseImage();
  if (hooks_.endProgram) hooks_.endProgram();
}

}  // namespace gw
