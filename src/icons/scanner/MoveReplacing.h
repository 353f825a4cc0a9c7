#pragma once
// Moves a file to a new name, replacing a file of that name. On the same
// file system this is one rename, so the target is either the old file or
// the whole new one; across file systems the file is copied beside the
// target, renamed over it, and the source removed.

#include <QString>

#include "platform/Failure.h"

namespace gw {

Status moveFileReplacing(const QString& source, const QString& target);

}  // namespace gw
