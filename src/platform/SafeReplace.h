#pragma once
// Files the program writes are written completely or not at all: the writer
// fills a temporary file beside the target, which is renamed over the
// target only when the writer succeeded. On failure the target is untouched;
// an existing target that is not writable is never replaced.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "platform/Failure.h"

namespace gw {

// The temporary path keeps the target's extension, for writers that choose
// a format by it. The new file gets the replaced file's permissions (0666
// less the umask for a new one), or the permissions given; the temporary
// file is private to the user until then.
Status writeBeside(const QString& target, const std::function<Status(const QString& temporaryPath)>& write,
                   std::optional<unsigned> permissions = std::nullopt);

// Writes bytes to target through writeBeside.
Status writeBytesSafely(const QString& target, const QByteArray& bytes,
                        std::optional<unsigned> permissions = std::nullopt);

// Copies source to target through writeBeside (target replaced only when
// the whole copy is on disk).
Status copyFileSafely(const QString& source, const QString& target);

}  // namespace gw
