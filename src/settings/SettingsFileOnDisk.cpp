#include "settings/SettingsFileOnDisk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>

#include "settings/SettingsFile.h"

namespace gw::settings {

namespace {

constexpr int kMostSetAside = 10000;

// Renames without ever replacing what is at to; false with errno EEXIST
// when to exists. Where the file system cannot rename so, a hard link
// and an unlink do the same.
bool renameWithoutReplacing(const QByteArray& from, const QByteArray& to) {
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.constData(), to.constData()) != 0) return false;
  ::unlink(from.constData());
  return true;
}

}  // namespace

namespace {

// Reads the text of an open regular file.
SettingsFileText readOpenFile(int fd) {
  SettingsFileText result;
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
    result.state = SettingsFileText::State::Unreadable;
    result.problem = file.errorString();
    return result;
  }
  result.text = file.read(kMaxSettingsFileBytes + 1);
  if (file.error() != QFileDevice::NoError) {
    result.state = SettingsFileText::State::Unreadable;
    result.problem = file.errorString();
    result.text.clear();
    return result;
  }
  result.cut = result.text.size() > kMaxSettingsFileBytes;
  if (result.cut) result.text.truncate(kMaxSettingsFileBytes);
  result.state = SettingsFileText::State::Read;
  return result;
}

// A file read whole of which some lines are settings may be set aside and
// replaced by what they hold; a larger one is not all read, and one with
// nothing but text that is not ours may be another program's file.
QString problemOfText(const SettingsFileText& text, const ParsedSettings& parsed) {
  if (text.cut) return QStringLiteral("it is larger than %1 MB").arg(kMaxSettingsFileBytes / (1024 * 1024));
  if (parsed.damaged && !parsed.settingsFound) return QStringLiteral("it holds no settings");
  return {};
}

// What tells one version of the file from another.
struct FileVersion {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  FileVersion() = default;
  explicit FileVersion(const struct stat& info)
      : device(info.st_dev), inode(info.st_ino), size(info.st_size), modified(info.st_mtim), changed(info.st_ctim) {}
  bool operator==(const FileVersion& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

// A file whose last change is this much older than the moment it was read
// cannot change again without a newer modification time. One changed more
// recently may be rewritten within the same clock tick at the same size, so
// its text is read again (not parsed again) to tell.
constexpr time_t kSettledSeconds = 2;

bool settled(const FileVersion& version) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec - version.modified.tv_sec > kSettledSeconds &&
         now.tv_sec - version.changed.tv_sec > kSettledSeconds;
}

// The files parsed in this process, by absolute path, each with the
// version and the text read.
class ParsedFiles {
 public:
  struct Entry {
    FileVersion version;
    bool settled = false;
    SettingsFileText text;
    std::shared_ptr<const ParsedSettingsFile> parsed;
  };

  static ParsedFiles& instance() {
    static ParsedFiles files;
    return files;
  }
  std::optional<Entry> find(const QString& path) {
    const std::lock_guard lock(guard_);
    const auto known = files_.constFind(keyOf(path));
    if (known == files_.cend()) return std::nullopt;
    return *known;
  }
  void keep(const QString& path, Entry entry) {
    const std::lock_guard lock(guard_);
    files_.insert(keyOf(path), std::move(entry));
  }
  void forget(const QString& path) {
    const std::lock_guard lock(guard_);
    files_.remove(keyOf(path));
  }

 private:
  static QString keyOf(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }
  std::mutex guard_;
  QHash<QString, Entry> files_;
};

std::shared_ptr<const ParsedSettingsFile> withState(SettingsFileText::State state, QString problem = {}) {
  auto file = std::make_shared<ParsedSettingsFile>();
  file->state = state;
  file->problem = std::move(problem);
  return file;
}

QString problemOfType(const struct stat& info) {
  return S_ISDIR(info.st_mode) ? QStringLiteral("it is a folder") : QStringLiteral("it is not a regular file");
}

}  // namespace

std::shared_ptr<const ParsedSettingsFile> readParsedSettingsFile(int fd, const QString& path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return withState(SettingsFileText::State::Unreadable, qt_error_string(errno));
  if (!S_ISREG(info.st_mode)) return withState(SettingsFileText::State::NotAFile, problemOfType(info));
  const FileVersion version(info);
  const std::optional<ParsedFiles::Entry> known = ParsedFiles::instance().find(path);
  const bool sameVersion = known && known->version == version;
  if (sameVersion && known->settled) return known->parsed;
  SettingsFileText text = readOpenFile(fd);
  if (text.state != SettingsFileText::State::Read) return withState(text.state, text.problem);
  std::shared_ptr<const ParsedSettingsFile> parsed;
  if (sameVersion && known->text.text == text.text && known->text.cut == text.cut) {
    parsed = known->parsed;
  } else {
    auto fresh = std::make_shared<ParsedSettingsFile>();
    fresh->state = text.state;
    fresh->parsed = parseSettingsText(text.text, text.cut);
    fresh->problem = problemOfText(text, fresh->parsed);
    parsed = std::move(fresh);
  }
  ParsedFiles::instance().keep(path, {version, settled(version), std::move(text), parsed});
  return parsed;
}

std::shared_ptr<const ParsedSettingsFile> readParsedSettingsFile(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return withState(SettingsFileText::State::Missing);
    return withState(SettingsFileText::State::Unreadable, qt_error_string(errno));
  }
  std::shared_ptr<const ParsedSettingsFile> parsed = readParsedSettingsFile(fd, path);
  ::close(fd);
  return parsed;
}

void forgetParsedSettingsFile(const QString& path) { ParsedFiles::instance().forget(path); }

QString setAsideDamaged(const QString& path) {
  const QByteArray from = QFile::encodeName(path);
  for (int number = 1; number <= kMostSetAside; ++number) {
    const QString aside = path + (number == 1 ? QStringLiteral(".bad") : QStringLiteral(".bad.%1").arg(number));
    if (renameWithoutReplacing(from, QFile::encodeName(aside))) return aside;
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace gw::settings
