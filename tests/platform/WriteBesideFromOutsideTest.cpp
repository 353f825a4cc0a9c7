// The built program's writes met from outside: another user who can write in
// the folder swaps every temporary for a link to a file of ours, and a
// conversion is killed in the middle of its write.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "TestEnvironment.h"
#include "Unprivileged.h"

namespace gw {
namespace {

const QString kProgram = QStringLiteral(GLYPHWORK_BINARY_DIR "/glyphwork");

QProcessEnvironment withoutDisplay() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  environment.remove("QT_QPA_PLATFORM");
  return environment;
}

void startConversion(QProcess& process, const QString& source, const QString& target) {
  process.setProcessEnvironment(withoutDisplay());
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(kProgram, {"--convert", source, target});
}

int convert(const QString& source, const QString& target) {
  QProcess process;
  startConversion(process, source, target);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return -1;
  return process.exitCode();
}

QStringList temporariesIn(const QString& folder) {
  return QDir(folder).entryList({".glyphwork-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// A PNG of one colour; returns whether it was written.
bool savePicture(const QString& path, int width, int height, Qt::GlobalColor colour) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(colour);
  return picture.save(path);
}

struct stat statOf(const QString& path) {
  struct stat info {};
  ::lstat(QFile::encodeName(path).constData(), &info);
  return info;
}

TEST(WriteBesideFromOutside, AnotherUserSwappingTemporariesChangesNoFileOutsideTheTarget) {
  if (!QFileInfo(kProgram).isExecutable()) GTEST_SKIP() << "the program is not built";
  QTemporaryDir base;
  QFile::setPermissions(base.path(),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
  const QString secret = test::writeFile(base.filePath("secret"), "8 bytes!");
  ::chmod(QFile::encodeName(secret).constData(), 0600);
  const struct stat before = statOf(secret);
  const QString source = base.filePath("src.png");
  ASSERT_TRUE(savePicture(source, 48, 40, Qt::darkCyan));
  // Writable by everyone, without the sticky bit: anyone may rename or
  // replace any name in it.
  const QString shared = base.filePath("shared");
  ASSERT_TRUE(QDir().mkdir(shared));
  ::chmod(QFile::encodeName(shared).constData(), 0777);

  QDir().mkdir(base.filePath("tools"));
  const QString swapper = test::copyForNobody(SYMLINK_SWAPPER, base.filePath("tools"));
  ASSERT_FALSE(swapper.isEmpty());
  QStringList command = test::runningAsRoot() ? test::asNobody() : QStringList();
  command << swapper << shared << secret;
  QProcess attacker;
  attacker.start(command.takeFirst(), command);
  ASSERT_TRUE(attacker.waitForReadyRead(10000)) << "the attacker did not start";
  ASSERT_TRUE(attacker.readLine().startsWith("ready"));

  int written = 0;
  for (int run = 0; run < 30; ++run) {
    const QString target = QDir(shared).filePath(QStringLiteral("pic%1.bmp").arg(run));
    if (convert(source, target) != 0) continue;
    ++written;
    EXPECT_TRUE(test::readFile(target).startsWith("BM")) << target.toStdString();
    EXPECT_FALSE(QFileInfo(target).isSymLink()) << target.toStdString();
  }
  attacker.kill();
  attacker.waitForFinished();
  const int swaps = int(attacker.readAll().count("swapped"));

  const struct stat after = statOf(secret);
  EXPECT_EQ(test::readFile(secret), QByteArray("8 bytes!"));
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
  EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
  RecordProperty("swaps", swaps);
  RecordProperty("written", written);
  std::printf("%d of 30 conversions written, %d temporaries swapped by the attacker\n", written, swaps);
}

// The process of the running program (it or the contained child it runs
// the conversion in) with a descriptor that points into folder: its new
// file, named or not yet. 0 while there is none.
qint64 writerInto(qint64 pid, const QString& folder) {
  const QString descriptors = QStringLiteral("/proc/%1/fd").arg(pid);
  for (const QString& fd : QDir(descriptors).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
    if (QFile::symLinkTarget(descriptors + QLatin1Char('/') + fd).startsWith(folder + QLatin1Char('/'))) return pid;
  QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
  if (!children.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& child : children.readAll().split(' '))
    if (const qint64 writer = child.trimmed().isEmpty() ? 0 : writerInto(child.trimmed().toLongLong(), folder))
      return writer;
  return 0;
}

TEST(WriteBesideFromOutside, AKilledConversionLeavesNoTemporaryAfterTheNextWrite) {
  if (!QFileInfo(kProgram).isExecutable()) GTEST_SKIP() << "the program is not built";
  QTemporaryDir base;
  const QString source = base.filePath("large.png");
  ASSERT_TRUE(savePicture(source, 6000, 6000, Qt::darkMagenta));
  const QString folder = base.filePath("out");
  ASSERT_TRUE(QDir().mkdir(folder));
  const QString target = QDir(folder).filePath("large.tga");

  bool killed = false;
  for (int attempt = 0; attempt < 5 && !killed; ++attempt) {
    QProcess conversion;
    startConversion(conversion, source, target);
    ASSERT_TRUE(conversion.waitForStarted());
    const QDeadlineTimer deadline(60000);
    // Each short wait also lets QProcess notice that the program ended.
    while (!conversion.waitForFinished(1) && !deadline.hasExpired()) {
      if (const qint64 writer = writerInto(conversion.processId(), folder)) {
        ::kill(pid_t(writer), SIGKILL);
        killed = true;
        break;
      }
    }
    conversion.waitForFinished();
    QFile::remove(target);
  }
  ASSERT_TRUE(killed) << "no conversion was caught writing";
  EXPECT_FALSE(QFileInfo::exists(target));

  // Where the file system has no unnamed files the killed write leaves its
  // temporary; once it is older than any write could take, the next write
  // there removes it.
  for (const QString& left : temporariesIn(folder)) {
    const timespec old[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(QDir(folder).filePath(left)).constData(), old, 0);
  }
  ASSERT_TRUE(savePicture(base.filePath("small.png"), 4, 4, Qt::white));
  ASSERT_EQ(convert(base.filePath("small.png"), QDir(folder).filePath("small.bmp")), 0);
  EXPECT_EQ(temporariesIn(folder).join(' ').toStdString(), "");
}

}  // namespace
}  // namespace gw
