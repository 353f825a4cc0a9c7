// Moving across file systems copies, checks and only then deletes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "TestEnvironment.h"
#include "album/fileops/SafeMove.h"

namespace gw {
namespace {

// Two paths with different device numbers lie on different file systems. A path that cannot be
// examined gives 0.
dev_t deviceOf(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : 0;
}

TEST(SafeMoveTest, SameFileSystemIsOneRename) {
  QTemporaryDir folder;
  const QString source = test::writeFile(folder.filePath(QStringLiteral("a.bmp")), "picture");
  // The target exists beforehand, so this also checks that a move replaces it. Any question about
  // overwriting has to be asked before this function is called.
  const QString target = test::writeFile(folder.filePath(QStringLiteral("b.bmp")), "older");
  const Outcome<MoveResult> moved = moveFileSafely(source, target);
  ASSERT_TRUE(moved.ok());
  EXPECT_EQ(*moved, MoveResult::Moved);
  EXPECT_FALSE(QFileInfo::exists(source));
  EXPECT_EQ(test::readFile(target), QByteArray("picture"));
}

TEST(SafeMoveTest, AcrossFileSystemsCopiesThenDeletes) {
  QTemporaryDir here;
  // On Linux /dev/shm is usually a file system in memory, apart from the one that holds the usual
  // temporary folder. The six X are replaced by random characters.
  QTemporaryDir there(QStringLiteral("/dev/shm/glyphwork-move-XXXXXX"));
  // Where both folders share a device a plain rename would do, and the copying path would not be
  // reached, so the test is skipped instead of passing without meaning.
  if (!there.isValid() || deviceOf(here.path()) == deviceOf(there.path()))
    GTEST_SKIP() << "no second file system at /dev/shm";
  const QByteArray bytes(300000, 'x');
  const QString source = test::writeFile(here.filePath(QStringLiteral("big.bmp")), bytes);
  const QString target = there.filePath(QStringLiteral("big.bmp"));
  const Outcome<MoveResult> moved = moveFileSafely(source, target);
  ASSERT_TRUE(moved.ok());
  EXPECT_EQ(*moved, MoveResult::Moved);
  EXPECT_FALSE(QFileInfo::exists(source));
  EXPECT_EQ(test::readFile(target), bytes);
}

TEST(SafeMoveTest, FailuresLeaveEverythingInPlace) {
  QTemporaryDir folder;
  const QString source = test::writeFile(folder.filePath(QStringLiteral("a.bmp")), "picture");
  // The two failures are told apart by number: 53 for a source that does not exist, 76 for a
  // target folder that does not exist.
  EXPECT_EQ(moveFileSafely(folder.filePath(QStringLiteral("gone.bmp")), folder.filePath(QStringLiteral("x.bmp")))
                .errorNumber(),
            53);
  EXPECT_EQ(moveFileSafely(source, folder.filePath(QStringLiteral("missing/x.bmp"))).errorNumber(), 76);
  EXPECT_EQ(test::readFile(source), QByteArray("picture"));
}

}  // namespace
}  // namespace gw
