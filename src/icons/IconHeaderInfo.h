#pragma once
// The icon branch of the one-line image description: reads a few fixed
// offsets of an icon file's header and describes it in one of three
// layouts, or "UNRECOGNIZED ICON FORMAT".

#include <QByteArray>
#include <QString>

#include "platform/Failure.h"

namespace gw {

// True when the description of path comes from the icon header reader:
// its extension is "ico" and its file name is not exactly three characters.
bool usesIconHeaderReader(const QString& path);

// The description of icon header bytes (at least the first 118 bytes of the
// file; bytes past the end of a shorter file read as 0) for a file of
// fileSize bytes. A bit count whose power of two does not fit a double is
// the failure 6 "Overflow".
Outcome<QString> describeIconHeader(const QByteArray& header, qint64 fileSize);

// Opens the file read-only and describes it: 53 when missing, 75 when it
// cannot be read (a folder, no permission).
Outcome<QString> sGetImageInfo_Icon(const QString& path);

// Number formats of the description: "###,###" and "#,###" (thousands
// separators, nothing for 0).
QString formatThousands(qint64 value);

}  // namespace gw
