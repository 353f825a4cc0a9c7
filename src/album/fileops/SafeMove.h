#pragma once
// Moving a file so that nothing is lost: one rename when source and target
// lie on the same file system; otherwise a complete copy beside the target,
// checked byte for byte against the source, and only then the source is
// deleted. A failure leaves the source (and any old target) as it was.

#include <QString>

#include "platform/Failure.h"

namespace gw {

enum class MoveResult {
  Moved,             // the file is at the target only
  CopiedSourceKept,  // the target is complete, the source could not be deleted
};

Outcome<MoveResult> moveFileSafely(const QString& source, const QString& target);

// True when both files can be read and hold the same bytes.
bool sameFileContents(const QString& first, const QString& second);

}  // namespace gw
