#pragma once
// Files the program writes are written completely or not at all: the writer
// fills a new file beside the target, which is renamed over the target only
// when the writer succeeded and its data is on disk. On failure the target
// is untouched; an existing target that is not writable is never replaced.
// The new file is reached only through the descriptor that created it, so
// that nobody else who can write in the folder can make the write land in
// another file (see TemporaryBeside.h).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <optional>

#include "platform/Failure.h"

namespace gw {

// The new file gets the replaced file's permissions (0666 less the umask for
// a new one), or the permissions given; it is private to the user until the
// rename. The writer gets a path that names the open, empty new file itself
// ("/proc/self/fd/N"), for libraries that only take a path: it may open it
// (truncating is fine) and write, but it cannot be swapped for another file.
// The path has no extension: a writer that picks a format by the name must
// be told the format.
Status writeBeside(const QString& target, const std::function<Status(const QString& temporaryPath)>& write,
                   std::optional<unsigned> permissions = std::nullopt);

// The same, handing the writer the new file open for reading and writing.
Status writeBesideInto(const QString& target, const std::function<Status(QFile& temporary)>& write,
                       std::optional<unsigned> permissions = std::nullopt);

// Writes bytes to target through writeBeside.
Status writeBytesSafely(const QString& target, const QByteArray& bytes,
                        std::optional<unsigned> permissions = std::nullopt);

// Copies source to target through writeBeside (target replaced only when
// the whole copy is on disk).
Status copyFileSafely(const QString& source, const QString& target);

// Copies the contents of source into out, for writers that check the copy
// before it replaces the target.
Status copyFileInto(const QString& source, QFile& out);

}  // namespace gw
