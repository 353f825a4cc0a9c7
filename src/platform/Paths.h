#pragma once
// Path helpers: the program's folder, the per-user work files, and the small
// name rules the program applies to paths ('/' stands for the backslash).

#include <QString>

namespace gw {

// The folder of the program's own files, ending in '/': the folder of the
// executable in a build tree, <prefix>/share/glyphwork95/ when installed.
QString findAppFolder();

// The user's home: $HOME, or the password database's entry when HOME is
// unset (cron, services); empty when there is none.
QString userHomeFolder();

// The per-user data folder (QStandardPaths::AppDataLocation), reckoned from
// userHomeFolder() when HOME is unset; empty when there is no home.
QString userDataFolder();

// A file of userDataFolder(), which is created when missing: "glyphtmp.bmp",
// "glyphwrk.bmp". Empty, with a warning, when there is no home: every write
// to it then fails with "Path not found".
QString userWorkFile(const QString& name);

// The part of a path after its last '/'.
QString fileNameOfPath(const QString& path);
// The last three characters of a name, lower-cased ("ico", "gif").
QString extensionOf(const QString& name);
// The folder with a '/' appended unless it already ends in one.
QString withTrailingSlash(const QString& folder);

}  // namespace gw
