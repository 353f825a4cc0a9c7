/*
 * Chooses the sheet's mode from the filter setting and names entries by their index in the
 * listing, giving an empty name outside it.
 */
#include "print/AlbumSheetSource.h"

namespace gw {

SheetMode AlbumSheetSource::mode() const {
  return values_.filterMode == FilterMode::ProgramsAndLibraries ? SheetMode::Program : SheetMode::Listing;
}

QString AlbumSheetSource::entryName(qint64 entry) const {
  return entry >= 0 && entry < album_.listing().count() ? album_.listing().name(int(entry)) : QString();
}

}  // namespace gw
