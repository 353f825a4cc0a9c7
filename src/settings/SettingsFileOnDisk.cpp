#include "settings/SettingsFileOnDisk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>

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

SettingsFileText readSettingsFile(const QString& path) {
  SettingsFileText result;
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // A folder that is a file holds no settings file either.
    result.state =
        errno == ENOENT || errno == ENOTDIR ? SettingsFileText::State::Missing : SettingsFileText::State::Unreadable;
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    result.state = SettingsFileText::State::NotAFile;
    return result;
  }
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    result.state = SettingsFileText::State::Unreadable;
    return result;
  }
  result.text = file.read(kMaxSettingsFileBytes + 1);
  if (file.error() != QFileDevice::NoError) {
    result.state = SettingsFileText::State::Unreadable;
    result.text.clear();
    return result;
  }
  result.cut = result.text.size() > kMaxSettingsFileBytes;
  if (result.cut) result.text.truncate(kMaxSettingsFileBytes);
  result.state = SettingsFileText::State::Read;
  return result;
}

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
