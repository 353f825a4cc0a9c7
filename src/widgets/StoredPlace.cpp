/*
 * Carries a window's frame corner between the settings section and the screen; both store and
 * restore go through write and read.
 */
#include "widgets/StoredPlace.h"

#include "settings/WindowPosition.h"
#include "widgets/GlobalPositions.h"
#include "widgets/WindowPlacement.h"

namespace gw {

// An empty function is replaced by the platform's own check, so write can call positionsKnown_
// without testing it.
StoredPlace::StoredPlace(QLatin1String section, PositionsKnown positionsKnown)
    : section_(section),
      positionsKnown_(positionsKnown ? std::move(positionsKnown) : PositionsKnown(platformGivesGlobalPositions)) {}

QPoint StoredPlace::read() const { return settings::readWindowPosition(section_); }

void StoredPlace::write(QPoint frameTopLeft) const {
  if (positionsKnown_()) settings::writeWindowPosition(section_, frameTopLeft);
}

void StoredPlace::restore(QWidget& window) const { placeWindow(window, read()); }

void StoredPlace::store(const QWidget& window) const { write(windowFramePosition(window)); }

}  // namespace gw
