#pragma once
// Path helpers: the program's folder, the per-user work files, and the small
// name rules the program applies to paths ('/' stands for the backslash).

#include <QString>

namespace gw {

// The folder of the program's own files, ending in '/': the folder of the
// executable in a build tree, <prefix>/share/glyphwork95/ when installed.
QString findAppFolder();

// A file of the per-user data folder (QStandardPaths::AppDataLocation),
// which is created when missing: "glyphtmp.bmp", "glyphwrk.bmp".
QString userWorkFile(const QString& name);

// The part of a path after its last '/'.
QString fileNameOfPath(const QString& path);
// The last three characters of a name, lower-cased ("ico", "gif").
QString extensionOf(const QString& name);
// The folder with a '/' appended unless it already ends in one.
QString withTrailingSlash(const QString& folder);

}  // namespace gw
