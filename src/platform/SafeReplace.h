#pragma once
// Files the program writes are written completely or not at all: the writer
// fills a temporary file beside the target, which is renamed over the
// target only when the writer succeeded. On failure the target is untouched;
// an existing target that is not writable is never replaced.

#include <QByteArray>
#include <QString>
#include <functional>

#include "platform/Failure.h"

namespace gw {

// The temporary path keeps the target's extension, for writers that choose
// a format by it.
Status writeBeside(const QString& target, const std::function<Status(const QString& temporaryPath)>& write);

// Writes bytes to target through writeBeside.
Status writeBytesSafely(const QString& target, const QByteArray& bytes);

// Copies source to target through writeBeside (target replaced only when
// the whole copy is on disk).
Status copyFileSafely(const QString& source, const QString& target);

}  // namespace gw
