#pragma once
// The settings file as the store meets it on disk: read only when it is a
// regular file (so that a named pipe or a device in its place never blocks
// the program), and a damaged file set aside under a name of its own. A
// file that cannot be read, one larger than kMaxSettingsFileBytes and one
// in which nothing is settings text are not to be replaced: the store
// holds its settings in memory instead (HeldSettings.h).

#include <QByteArray>
#include <QString>
#include <memory>

#include "settings/SettingsFile.h"

namespace gw::settings {

struct SettingsFileText {
  enum class State { Missing, Read, NotAFile, Unreadable };
  State state = State::Missing;
  QByteArray text;   // the file's first kMaxSettingsFileBytes at most
  bool cut = false;  // the file goes on beyond text
  QString problem;   // why it could not be read ("Permission denied", ...)
};

// The file read and parsed, once per version: the settings are read many
// times in a run, and a large file would cost its whole parse at every
// read. The file is opened without blocking and read only when the open
// descriptor is a regular file. A file already parsed in this process is
// not read again while its inode, size and modification and change times
// stay the same (one changed in the last seconds is read again and
// compared, never parsed again when its text is the same). Shared with
// every reader; the store forgets the file after each change it makes.
struct ParsedSettingsFile {
  SettingsFileText::State state = SettingsFileText::State::Missing;
  ParsedSettings parsed;  // what could be read
  // Why the file is not to be replaced, for the user to read ("it is a
  // folder", "Permission denied", ...); empty when it may be.
  QString problem;

  bool untouchable() const { return !problem.isEmpty(); }
};
std::shared_ptr<const ParsedSettingsFile> readParsedSettingsFile(const QString& path);
// The same for a file already open (the device QSettings reads).
std::shared_ptr<const ParsedSettingsFile> readParsedSettingsFile(int fd, const QString& path);
void forgetParsedSettingsFile(const QString& path);

// Moves the file to "<path>.bad", or "<path>.bad.2", ".bad.3", ... when
// those exist: an earlier damaged file is never replaced. Returns the new
// name, or an empty string when the file could not be moved.
QString setAsideDamaged(const QString& path);

}  // namespace gw::settings
