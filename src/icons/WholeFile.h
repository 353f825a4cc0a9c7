#pragma once
// A file from outside read whole into memory within the memory budget
// (icons/resources/FileBytes.h), its failures in the program's numbers:
// 53 missing, 75 not a regular file or unreadable, 75 "The file changed
// while it was read", 7 larger than the memory budget.

#include <QString>
#include <optional>

#include "icons/resources/FileBytes.h"
#include "platform/Failure.h"

namespace gw {

Outcome<FileBytes> readWholeFile(const QString& path);
// A failure to read a file in the program's numbers; nothing for None.
std::optional<Failure> readFailure(FileBytes::Error error);
// The first length bytes of the file (all of a shorter one), whatever its size.
Outcome<FileBytes> readFileStart(const QString& path, qint64 length);

}  // namespace gw
