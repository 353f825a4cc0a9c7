#pragma once
// Saving a whole icon group of a program or library (every size and depth
// it holds, bytes unchanged) as an icon file, beside the classic extraction
// that draws one 32 x 32 picture.

#include <QString>

#include "platform/Failure.h"

namespace gw {

// Writes group index (from 0) of the program as the icon file target,
// completely or not at all. Failures as ProgramIcons::open and
// ProgramIcons::iconGroupFile give them, or the write's.
Status ExtractIconGroup(const QString& programPath, int index, const QString& target);
// The same with the program read by the decoding helper (the window's).
Status ExtractIconGroupOutside(const QString& programPath, int index, const QString& target);

}  // namespace gw
