// Writing beside the target: complete or nothing, the target's permissions
// kept, and nothing but the new file touched whatever happens to the
// temporary's name meanwhile.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

#include "TestEnvironment.h"
#include "platform/SafeReplace.h"
#include "platform/TemporaryBeside.h"

namespace gw {
namespace {

// lstat reads a link itself, not the file it names. The mask drops the file type but keeps the
// set-user, set-group and sticky bits, so a leftover 04000 would show in a comparison.
mode_t modeOf(const QString& path) {
  struct stat info {};
  ::lstat(QFile::encodeName(path).constData(), &info);
  return info.st_mode & 07777;
}

// The names in the folder, joined by spaces.
std::string entries(const QTemporaryDir& folder) {
  // Temporaries start with a dot, so without QDir::Hidden a leftover would go unseen. Sorting by
  // name lets the tests compare against one fixed string.
  return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name).join(' ').toStdString();
}

mode_t currentUmask() {
  // The umask can only be read by setting another, so the old value is put back at once. It
  // belongs to the whole process, and files created in between would get the wrong permissions.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

TEST(WriteBeside, ReplacesTheTargetKeepingItsPermissionsAndLeavesNothingBeside) {
  QTemporaryDir folder;
  // The mode is set-user plus 0640; the check below expects the 0640 to survive and the 04000 to
  // be dropped.
  const QString target = test::writeFile(folder.filePath("picture.bmp"), "old");
  ::chmod(QFile::encodeName(target).constData(), 04640);
  ASSERT_TRUE(writeBytesSafely(target, "new contents"));
  EXPECT_EQ(test::readFile(target), QByteArray("new contents"));
  EXPECT_EQ(modeOf(target), mode_t(0640)) << "set-user bits are not carried onto new contents";
  EXPECT_EQ(entries(folder), "picture.bmp");

  const QString fresh = folder.filePath("fresh.bmp");
  ASSERT_TRUE(writeBytesSafely(fresh, "x"));
  // With no old target to copy from, the mode follows the umask as for any new file: 022 gives
  // 0644.
  EXPECT_EQ(modeOf(fresh), mode_t(0666 & ~currentUmask()));
}

TEST(WriteBeside, WritersThatNeedAPathGetOneNamingTheOpenFile) {
  QTemporaryDir folder;
  const QString target = test::writeFile(folder.filePath("page.pdf"), "old");
  QString given;
  ASSERT_TRUE(writeBeside(target, [&](const QString& path) -> Status {
    // The path is kept so that its form can be checked after the write. Being below /proc/self/fd,
    // it reaches the file already open in this process, whatever becomes of any name in the
    // folder.
    given = path;
    QFile out(path);
    // Opening by path and truncating must act on that same open file, or the target would not
    // receive these 16 bytes.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write("through the path") != 16)
      return Failure::of(err::PathFileAccess);
    return success();
  }));
  EXPECT_TRUE(given.startsWith("/proc/self/fd/")) << given.toStdString();
  EXPECT_EQ(test::readFile(target), QByteArray("through the path"));
  EXPECT_EQ(entries(folder), "page.pdf");
}

TEST(WriteBeside, AFailedWriteLeavesTheTargetAndNoTemporary) {
  QTemporaryDir folder;
  const QString target = test::writeFile(folder.filePath("keep.ico"), "old");
  // Some bytes are written before the failure, so a half-written file would show up in the target
  // or beside it. The writer's own error number must come back unchanged.
  const Status failed = writeBesideInto(target, [](QFile& out) -> Status {
    out.write("half");
    return Failure::of(err::DiskNotReady);
  });
  EXPECT_EQ(failed.errorNumber(), err::DiskNotReady);
  EXPECT_EQ(test::readFile(target), QByteArray("old"));
  EXPECT_EQ(entries(folder), "keep.ico");
  // A missing folder and an empty path both give PathNotFound, while a target that is itself a
  // folder gives PathFileAccess.
  EXPECT_EQ(writeBytesSafely(folder.filePath("no/such/x.bmp"), "x").errorNumber(), err::PathNotFound);
  EXPECT_EQ(writeBytesSafely(QString(), "x").errorNumber(), err::PathNotFound);
  EXPECT_EQ(writeBytesSafely(folder.path(), "x").errorNumber(), err::PathFileAccess);
}

// The new file takes the place of the link's name instead of being written through the link, so
// the file it points to keeps its contents.
TEST(WriteBeside, ALinkAtTheTargetIsReplacedAndWhatItNamesIsLeftAlone) {
  QTemporaryDir folder;
  const QString elsewhere = test::writeFile(folder.filePath("elsewhere.txt"), "not ours");
  ::chmod(QFile::encodeName(elsewhere).constData(), 0600);
  const QString target = folder.filePath("link.bmp");
  ASSERT_TRUE(QFile::link(elsewhere, target));
  ASSERT_TRUE(writeBytesSafely(target, "BM..."));
  EXPECT_EQ(test::readFile(elsewhere), QByteArray("not ours"));
  EXPECT_FALSE(QFileInfo(target).isSymLink());
  EXPECT_EQ(test::readFile(target), QByteArray("BM..."));
}

}  // namespace

// Found by argument-dependent lookup, so beside the kind's own namespace.
void PrintTo(TemporaryBeside::Kind kind, std::ostream* out) {
  *out << (kind == TemporaryBeside::Kind::Unnamed ? "Unnamed" : "Named");
}

namespace {

// Runs each test once for each kind of temporary. The folder is held by a descriptor, and create()
// gets that descriptor and a bare file name instead of a full path.
class TemporaryKinds : public testing::TestWithParam<TemporaryBeside::Kind> {
 protected:
  // O_PATH is enough for a descriptor that only serves as the starting point for names in the
  // folder; it cannot be used to list it.
  void SetUp() override { folderFd_ = ::open(QFile::encodeName(folder_.path()).constData(), O_PATH | O_DIRECTORY); }
  void TearDown() override { ::close(folderFd_); }
  QTemporaryDir folder_;
  int folderFd_ = -1;
};

TEST_P(TemporaryKinds, ANameSwappedForALinkIsNeverMovedOntoTheTarget) {
  const QString victim = test::writeFile(folder_.filePath("victim"), "secret");
  const mode_t victimMode = modeOf(victim);
  const QString target = test::writeFile(folder_.filePath("target.bmp"), "old");
  Outcome<TemporaryBeside> temporary = TemporaryBeside::create(folderFd_, "target.bmp", GetParam(), 0600);
  ASSERT_TRUE(temporary);
  ASSERT_EQ(::write(temporary->descriptor(), "new", 3), 3);
  // The branch follows the kind the temporary reports, not the one asked for, since only a named
  // one has a name in the folder that can be swapped.
  if (temporary->kind() == TemporaryBeside::Kind::Named) {
    // What another user of the folder could do between creation and rename.
    const QStringList named = QDir(folder_.path()).entryList({".glyphwork-*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(named.size(), 1);
    ASSERT_TRUE(named.first().endsWith("-target.bmp"));
    const QString name = folder_.filePath(named.first());
    // The real temporary is moved aside and a link to the victim takes its name. A commit that
    // trusted the name would move that link onto the target, so it has to fail and leave "old" in
    // place.
    ASSERT_TRUE(QFile::rename(name, folder_.filePath("moved away")));
    ASSERT_TRUE(QFile::link(victim, name));
    EXPECT_EQ(temporary->commit(nullptr).errorNumber(), err::PathFileAccess);
    EXPECT_EQ(test::readFile(target), QByteArray("old"));
  } else {
    // The temporary was created with 0600, so finding 0644 on the target shows that commit applied
    // the mode passed to it.
    const mode_t mode = 0644;
    ASSERT_TRUE(temporary->commit(&mode));
    EXPECT_EQ(test::readFile(target), QByteArray("new"));
    EXPECT_EQ(modeOf(target), mode);
  }
  EXPECT_EQ(test::readFile(victim), QByteArray("secret"));
  EXPECT_EQ(modeOf(victim), victimMode) << "the victim is not chmod'ed";
}

TEST_P(TemporaryKinds, AnUncommittedTemporaryLeavesNoName) {
  {
    // The inner block ends the temporary's life without a commit, so the folder is checked after
    // its destructor has run.
    Outcome<TemporaryBeside> temporary = TemporaryBeside::create(folderFd_, "x.tga", GetParam(), 0600);
    ASSERT_TRUE(temporary);
  }
  EXPECT_TRUE(QDir(folder_.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

// The generator puts the kind into the test's name, so a failure tells which one broke.
INSTANTIATE_TEST_SUITE_P(Kinds, TemporaryKinds,
                         testing::Values(TemporaryBeside::Kind::Unnamed, TemporaryBeside::Kind::Named),
                         [](const auto& info) {
                           return info.param == TemporaryBeside::Kind::Unnamed ? "Unnamed" : "Named";
                         });

TEST(StaleTemporaries, OnlyOurOwnOldRegularTemporariesAreRemoved) {
  QTemporaryDir folder;
  // Creates the file unless the name is already a link, since writing through the link would
  // change the file behind it. Both times are then set back, and AT_SYMLINK_NOFOLLOW ages the link
  // itself, not its target.
  const auto age = [&](const QString& name, int seconds) {
    const QString path = folder.filePath(name);
    if (!QFileInfo(path).isSymLink()) test::writeFile(path, "left over");
    const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
  };
  const int hours = 3600;
  age(".glyphwork-Ab12Cd-picture.tga", 2 * hours);  // killed long ago: removed
  age(".glyphwork-Zz9999-other.bmp", 60);           // a write going on now: kept
  age(".glyphwork-short", 2 * hours);               // not our pattern
  age("picture.tga", 2 * hours);                    // the user's file
  // The link has to exist before age() is called on its name; otherwise a regular file would be
  // written there and the case for links would be lost.
  ASSERT_TRUE(QFile::link(folder.filePath("picture.tga"), folder.filePath(".glyphwork-Qq1234-link.bmp")));
  age(".glyphwork-Qq1234-link.bmp", 2 * hours);  // a link, not one of ours
  const int folderFd = ::open(QFile::encodeName(folder.path()).constData(), O_PATH | O_DIRECTORY);
  // The result is the number of files removed. Of the two regular files that fit the pattern, the
  // one 7200 seconds old goes and the one 60 seconds old stays.
  EXPECT_EQ(removeStaleTemporaries(folderFd, kLongestWrite), 1);
  ::close(folderFd);
  EXPECT_EQ(entries(folder), ".glyphwork-Qq1234-link.bmp .glyphwork-Zz9999-other.bmp .glyphwork-short picture.tga");
}

TEST(StaleTemporaries, AreRemovedByTheNextWriteInTheirFolder) {
  QTemporaryDir folder;
  const QString stale = test::writeFile(folder.filePath(".glyphwork-Ab12Cd-picture.tga"), "304 MB once");
  // Two hours back, for access and modification time alike, makes the file older than a write
  // still going on could be.
  const timespec old[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
  ::utimensat(AT_FDCWD, QFile::encodeName(stale).constData(), old, 0);
  // Nothing calls the clean-up directly here: an ordinary write into the folder has to bring it
  // about.
  ASSERT_TRUE(writeBytesSafely(folder.filePath("picture.tga"), "TGA"));
  EXPECT_EQ(entries(folder), "picture.tga");
}

// A folder made after another was removed often takes its inode: it is a
// folder of its own and is tidied at its first write too.
TEST(StaleTemporaries, AreRemovedInAFolderMadeWhereAnotherWasRemoved) {
  QTemporaryDir parent;
  // Several rounds give a new folder the chance to get the inode of the one just removed. If
  // tidied folders were remembered by inode alone, a later round would keep its stale file.
  for (int round = 0; round < 3; ++round) {
    const QString folder = parent.filePath(QString("folder-%1").arg(round));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString stale = test::writeFile(folder + "/.glyphwork-Ab12Cd-picture.tga", "left over");
    const timespec old[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(stale).constData(), old, 0);
    ASSERT_TRUE(writeBytesSafely(folder + "/picture.tga", "TGA"));
    EXPECT_FALSE(QFileInfo::exists(stale)) << "round " << round;
    ASSERT_TRUE(QDir(folder).removeRecursively());
  }
}

}  // namespace
}  // namespace gw
