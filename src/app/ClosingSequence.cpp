/*
 * Runs the closing steps in fixed order, skipping unset hooks: the position is written before a
 * hook runs, and endProgram comes last.
 */
#include "app/ClosingSequence.h"

#include "settings/Settings.h"
#include "widgets/StoredPlace.h"

namespace gw {

void ClosingSequence::run(QPoint position) const {
  StoredPlace(settings::section::Album).write(position);
  if (hooks_.tellAboutHeldSettings) hooks_.tellAboutHeldSettings();
  if (hooks_.offerToEmptyTrash) hooks_.offerToEmptyTrash();
  if (hooks_.releaseImage) hooks_.releaseImage();
  if (hooks_.endProgram) hooks_.endProgram();
}

}  // namespace gw
