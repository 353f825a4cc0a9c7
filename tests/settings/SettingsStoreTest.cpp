/*
 * Exercises the settings store from the outside: values are written and read through WriteSetting,
 * ReadSetting, the typed helpers or clsRegistryAgent, and the resulting settings.ini is then
 * compared byte for byte or by its inode and times. The tests share one path, which follows the
 * environment, and expect to start with nothing stored there. Three outcomes for a troublesome
 * file are kept apart: a damaged one is copied aside and rewritten, an unusable one is left alone
 * while changes are held in memory, and a folder that cannot be made loses the change.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CaseName.h"
#include "TestEnvironment.h"
#include "Unprivileged.h"
#include "settings/HeldSettings.h"
#include "settings/RegistryStatus.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "settings/clsRegistryAgent.h"

namespace {

namespace settings = gw::settings;
namespace section = gw::settings::section;
using gw::ReadSetting;
using gw::WriteSetting;
using gw::test::readFile;
using gw::test::settingsFilePath;
using gw::test::writeFile;

// Puts a section name from a case table below the settings root, so "Album\\Inner" becomes a path
// two levels under it.
QString pathOf(const char* relative) {
  return QString(section::Root) + QLatin1Char('\\') + QString::fromUtf8(relative);
}

struct Write {
  const char* section;
  const char* name;
  const char* value;
};

// The writes are made in order before the single read, so a row can show which of several writes
// wins. An absent value and an empty one both read as "".
struct StoreCase {
  const char* what;
  std::vector<Write> writes;
  const char* readSection;
  const char* readName;
  const char* expected;
};

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.what; }

class StoreCases : public testing::TestWithParam<StoreCase> {};

TEST_P(StoreCases, ReadBackWhatWasWritten) {
  const StoreCase& c = GetParam();
  for (const Write& w : c.writes)
    WriteSetting(pathOf(w.section), QString::fromUtf8(w.name), QString::fromUtf8(w.value));
  EXPECT_EQ(ReadSetting(pathOf(c.readSection), QString::fromUtf8(c.readName)), QString::fromUtf8(c.expected)) << c.what;
}

// Names are matched without regard to case, but values come back exactly, with their outer spaces
// and line breaks. The rows with =, /, \\, %, [ and ; use characters that have a meaning in the
// file itself, so they fail if the store does not escape them.
INSTANTIATE_TEST_SUITE_P(
    Settings, StoreCases,
    testing::Values(
        StoreCase{"nothing stored", {}, "Album", "Left", ""},
        StoreCase{"value name case", {{"Album", "Left", "120"}}, "Album", "left", "120"},
        StoreCase{"section name case", {{"Album", "Left", "120"}}, "ALBUM", "LEFT", "120"},
        StoreCase{"written and read spellings",
                  {{"Directories", "ThumbNailsDir", "/home/u/Icons/"}},
                  "Directories",
                  "ThumbnailsDir",
                  "/home/u/Icons/"},
        StoreCase{"empty text", {{"Album", "Left", "12"}, {"Album", "Left", ""}}, "Album", "Left", ""},
        StoreCase{
            "last write wins across spellings", {{"Album", "Left", "1"}, {"Album", "LEFT", "2"}}, "Album", "Left", "2"},
        StoreCase{"sections are apart", {{"Album", "Left", "1"}, {"Trash Can", "Left", "2"}}, "Trash Can", "Left", "2"},
        StoreCase{"nested section", {{"Album\\Inner", "X", "7"}}, "album\\INNER", "x", "7"},
        StoreCase{
            "line breaks and backslashes", {{"Options", "Text", "a\\b\nc\r\\n"}}, "Options", "Text", "a\\b\nc\r\\n"},
        StoreCase{"separators in a name", {{"Options", "a=b/c\\d%", "1"}}, "Options", "A=B/C\\D%", "1"},
        StoreCase{"marks and spaces in a name", {{"Options", " [x; ", "2"}}, "Options", " [x; ", "2"},
        StoreCase{
            "leading spaces of a value", {{"Hard Copy", "PrintLeft", "  1.5 "}}, "Hard Copy", "PrintLeft", "  1.5 "},
        StoreCase{"non-ASCII text",
                  {{"Directories", "CopyDir", "/home/u/Bilder/Ökonomie/"}},
                  "Directories",
                  "CopyDir",
                  "/home/u/Bilder/Ökonomie/"}),
    [](const auto& info) { return gw::test::caseName(info.param.what); });

// An absent value is read as zero, false, black or empty text. The typed readers supply no
// defaults of their own, so a caller that wants another default has to apply it.
TEST(SettingsStore, FreshInstallationReadsAbsentValues) {
  EXPECT_EQ(settings::readNumber(settings::AlbumLeft), 0.0);
  EXPECT_EQ(settings::readInteger(settings::FileExtension), 0);
  EXPECT_FALSE(settings::readFlag(settings::ToolTips));
  EXPECT_FALSE(settings::readFlag(settings::OpeningScreen));
  EXPECT_EQ(settings::readColor(settings::ImgBackColor), 0u);
  EXPECT_EQ(settings::readColor({section::ColorPalette, QLatin1String("ColorBox48")}), 0u);
  EXPECT_EQ(settings::read(settings::ThumbnailsDirRead), QString());
}

// A true flag is stored as -1 and a false one as 0. Numbers are read leniently from whatever text
// is there, which is why "3 times" gives 3.
TEST(SettingsStore, TypedHelpersWriteTheCatalogueEncodings) {
  settings::writeFlag(settings::ToolTips, true);
  settings::writeFlag(settings::GridOn, false);
  settings::write(settings::ImgBackColor, qint64{16777215});
  settings::write(settings::PrintScale, QStringLiteral("3 times"));
  EXPECT_EQ(settings::read(settings::ToolTips), QStringLiteral("-1"));
  EXPECT_EQ(settings::read(settings::GridOn), QStringLiteral("0"));
  EXPECT_TRUE(settings::readFlag(settings::ToolTips));
  EXPECT_FALSE(settings::readFlag(settings::GridOn));
  EXPECT_EQ(settings::readColor(settings::ImgBackColor), 0xffffffu);
  EXPECT_EQ(settings::readInteger(settings::PrintScale), 3);
}

// The second write spells both path and name differently, yet it must change the existing entry
// and keep the spelling "Left". Writing a null QString leaves a "Top=" line; it does not remove
// the value.
TEST(SettingsStore, FileKeepsTheFirstSpellingAndEmptyValues) {
  WriteSetting(section::Album, QStringLiteral("Left"), QStringLiteral("1"));
  WriteSetting(QStringLiteral("\\software\\glyphwork 95\\album"), QStringLiteral("left"), QStringLiteral("2"));
  WriteSetting(section::Album, QStringLiteral("Top"), QString());
  const QByteArray text = readFile(settingsFilePath());
  EXPECT_EQ(text, QByteArray("[Album]\nLeft=2\nTop=\n"));
}

TEST(SettingsStore, ReadingAMissingSectionCreatesIt) {
  gw::clsRegistryAgent agent;
  agent.setRegistryKey(section::TrashCan);
  agent.setSubKey(QStringLiteral("Left"));
  // Looking up a value has a side effect on disk: the section header is written although the value
  // is not found.
  agent.GetValue();
  EXPECT_EQ(agent.Status(), settings::registry::NotFound);
  EXPECT_EQ(agent.KeyValue(), QString());
  EXPECT_EQ(readFile(settingsFilePath()), QByteArray("[Trash Can]\n"));
  // The empty section survives further changes.
  WriteSetting(section::Album, QStringLiteral("Left"), QStringLiteral("5"));
  EXPECT_TRUE(readFile(settingsFilePath()).contains("[Trash Can]\n"));
}

// The three spellings of the section are merged into one under the first spelling, and the later
// "LEFT=30" overrides 15.
TEST(SettingsStore, HandEditedFileIsReadWithoutRegardToCase) {
  writeFile(settingsFilePath(),
            "; edited by hand\r\n[album]\r\nleft = 15\r\n\r\n[ALBUM]\r\nTOP=2\r\n[Album]\r\nLEFT=30\r\n");
  EXPECT_EQ(settings::readInteger(settings::AlbumLeft), 30);
  EXPECT_EQ(settings::readInteger(settings::AlbumTop), 2);
  WriteSetting(section::Album, QStringLiteral("Top"), QStringLiteral("9"));
  // The rewrite ends lines with a plain newline, puts a blank line between sections and sorts
  // names without regard to case, so TOP comes before left. Each name keeps its first spelling.
  // The file was merely untidy, not damaged, so no .bad copy is made.
  EXPECT_EQ(readFile(settingsFilePath()), QByteArray("; edited by hand\n\n[album]\nTOP=9\nleft=30\n"));
  EXPECT_FALSE(QFile::exists(settingsFilePath() + QStringLiteral(".bad")));
}

// A change rewrites the file from what was read: comment lines, sections
// and values the program does not know are all kept, each comment at the
// start of its section, and a hand-typed name that looks like a comment's
// stays a value.
TEST(SettingsStore, CommentsAndUnknownValuesAreKeptThroughChanges) {
  writeFile(settingsFilePath(),
            "; my notes\n[Album]\nLeft=5\n# keep this\n[Unknown Section]\nFoo=bar\n[Options]\nMyOwnKey=1\n%;1=x\n");
  WriteSetting(section::Album, QStringLiteral("Top"), QStringLiteral("3"));
  WriteSetting(section::Options, QStringLiteral("OpeningScreen"), QStringLiteral("-1"));
  // "%;1" holds no valid escape and is therefore read literally. On writing, its percent sign
  // becomes %25, so that the next read gives the same name again. Without that, the name could be
  // confused with the store's own escapes. Sections and values come out sorted, which is why
  // Options moves ahead of Unknown Section.
  EXPECT_EQ(readFile(settingsFilePath()),
            QByteArray("; my notes\n\n[Album]\n# keep this\nLeft=5\nTop=3\n\n[Options]\n%25;1=x\nMyOwnKey=1\n"
                       "OpeningScreen=-1\n\n[Unknown Section]\nFoo=bar\n"));
  EXPECT_EQ(ReadSetting(section::Options, QStringLiteral("%;1")), QStringLiteral("x"));
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Left")), QStringLiteral("5"));
  EXPECT_FALSE(QFile::exists(settingsFilePath() + QStringLiteral(".bad")));
}

// A slash in a header separates levels, just as a backslash in a key path does, but in a value
// name both are ordinary characters. A lone % is literal too.
TEST(SettingsStore, HandTypedSeparatorsInNames) {
  writeFile(settingsFilePath(), "[Options/Inner]\nA/B=1\nC\\D=2\n%=3\n");
  const QString inner = QString(section::Options) + QStringLiteral("\\Inner");
  EXPECT_EQ(ReadSetting(inner, QStringLiteral("a/b")), QStringLiteral("1"));
  EXPECT_EQ(ReadSetting(inner, QStringLiteral("c\\d")), QStringLiteral("2"));
  EXPECT_EQ(ReadSetting(inner, QStringLiteral("%")), QStringLiteral("3"));
  WriteSetting(inner, QStringLiteral("E"), QStringLiteral("4"));
  // Read again after the write, since the names have now gone through escaping and back.
  EXPECT_EQ(ReadSetting(inner, QStringLiteral("%")), QStringLiteral("3"));
  EXPECT_EQ(ReadSetting(inner, QStringLiteral("A/B")), QStringLiteral("1"));
}

// A path outside the root must not fall together with a section inside it, nor with a shorter path
// that has the same ending: "\\Other" does not find what was stored under "\\Software\\Other".
// Values directly in the root are not those of Album either.
TEST(SettingsStore, KeyPathsOutsideTheSettingsRootAreKeptApart) {
  WriteSetting(QStringLiteral("\\Software\\Other"), QStringLiteral("Album"), QStringLiteral("1"));
  WriteSetting(section::Root, QStringLiteral("Direct"), QStringLiteral("2"));
  EXPECT_EQ(ReadSetting(QStringLiteral("\\Software\\Other"), QStringLiteral("album")), QStringLiteral("1"));
  EXPECT_EQ(ReadSetting(section::Root, QStringLiteral("Direct")), QStringLiteral("2"));
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Direct")), QString());
  EXPECT_EQ(ReadSetting(QStringLiteral("\\Other"), QStringLiteral("Album")), QString());
}

TEST(SettingsStore, WithoutHomeTheFileIsInThePasswordDatabasesHome) {
  const passwd* me = ::getpwuid(::geteuid());
  // A process can run under a user id that has no entry, as in some containers, and then there is
  // no home to compare with.
  if (me == nullptr) GTEST_SKIP() << "this user is not in the password database";
  qunsetenv("HOME");
  // This has to go as well, because it takes precedence over the home folder when the path is
  // built.
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(settings::settingsFilePath(),
            QFile::decodeName(me->pw_dir) + QStringLiteral("/.config/Glyphwork 95/settings.ini"));
}

// The path is worked out anew from the environment at each call, and values held for one file must
// not show up under another. Album's Left is therefore empty under the second folder and 1 again
// after going back.
TEST(SettingsStore, FileFollowsXdgConfigHome) {
  const QString first = settings::settingsFilePath();
  EXPECT_EQ(first, gw::test::configHome() + QStringLiteral("/Glyphwork 95/settings.ini"));
  WriteSetting(section::Album, QStringLiteral("Left"), QStringLiteral("1"));
  const QString other = gw::test::configHome() + QStringLiteral("/other");
  qputenv("XDG_CONFIG_HOME", other.toLocal8Bit());
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Left")), QString());
  // A relative folder is ignored, and the path falls back to .config in the home folder.
  qputenv("XDG_CONFIG_HOME", "relative/path");
  EXPECT_EQ(settings::settingsFilePath(), QDir::homePath() + QStringLiteral("/.config/Glyphwork 95/settings.ini"));
  // Dropping the last part of the file's folder, "Glyphwork 95", gives back the original
  // configuration folder.
  qputenv("XDG_CONFIG_HOME", QFileInfo(first).absolutePath().section(QLatin1Char('/'), 0, -2).toLocal8Bit());
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Left")), QStringLiteral("1"));
}

TEST(SettingsStore, EveryWriteReplacesTheFileWholeAndLeavesNothingBehind) {
  WriteSetting(section::Album, QStringLiteral("Left"), QStringLiteral("1"));
  struct stat before {};
  // The inode is taken after the first write, since before that there is no file to compare with.
  ASSERT_EQ(::stat(QFile::encodeName(settingsFilePath()).constData(), &before), 0);
  WriteSetting(section::Album, QStringLiteral("Top"), QStringLiteral("2"));
  struct stat after {};
  ASSERT_EQ(::stat(QFile::encodeName(settingsFilePath()).constData(), &after), 0);
  // A new inode: the file was renamed into place, not rewritten in place.
  EXPECT_NE(before.st_ino, after.st_ino);
  // Hidden entries are listed too, so a temporary file left over from the rename would be noticed
  // even if its name began with a dot.
  const QStringList left = QDir(QFileInfo(settingsFilePath()).absolutePath())
                               .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  EXPECT_EQ(left, QStringList{QStringLiteral("settings.ini")});
}

TEST(SettingsStore, WriteThatCannotBeMadeIsSilent) {
  // The configuration folder is a file: nothing can be stored below it.
  writeFile(gw::test::configHome() + QStringLiteral("/Glyphwork 95"), "not a folder");
  gw::clsRegistryAgent agent;
  agent.setRegistryKey(section::Album);
  agent.setSubKey(QStringLiteral("Left"));
  agent.setKeyValue(QStringLiteral("1"));
  agent.SetValue();
  // CannotWrite reports that the file could not be made. An existing file that cannot be read
  // gives CannotOpen instead.
  EXPECT_EQ(agent.Status(), settings::registry::CannotWrite);
  EXPECT_EQ(agent.GetErrorText(), QStringLiteral("The configuration registry key could not be written."));
  WriteSetting(section::Album, QStringLiteral("Left"), QStringLiteral("1"));
  // The failed change is not kept in memory either, unlike a change made while an unusable file is
  // in place.
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Left")), QString());
  EXPECT_EQ(readFile(gw::test::configHome() + QStringLiteral("/Glyphwork 95")), QByteArray("not a folder"));
}

TEST(SettingsStore, UnreadableFileIsNeverReplaced) {
  // A folder where the file should be cannot be read, even by root.
  ASSERT_TRUE(QDir().mkpath(settingsFilePath()));
  // With something inside it, the folder cannot be removed by a plain rmdir, and the loss of its
  // contents would show at the end.
  writeFile(settingsFilePath() + QStringLiteral("/keep"), "x");
  gw::clsRegistryAgent agent;
  agent.setRegistryKey(section::Album);
  agent.setSubKey(QStringLiteral("Left"));
  // Preset so that the check below can tell a cleared value from one that GetValue did not touch.
  agent.setKeyValue(QStringLiteral("as before"));
  agent.GetValue();
  // Read from what is held in memory: nothing yet.
  EXPECT_EQ(agent.Status(), settings::registry::NotFound);
  EXPECT_EQ(agent.KeyValue(), QString());
  agent.setKeyValue(QStringLiteral("12"));
  agent.SetValue();
  EXPECT_EQ(agent.Status(), settings::registry::CannotOpen);
  // CannotOpen speaks of the file alone: the value has been taken into memory and can be read for
  // as long as the program runs.
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Left")), QStringLiteral("12"));
  EXPECT_TRUE(QFileInfo(settingsFilePath()).isDir());
  EXPECT_TRUE(QFile::exists(settingsFilePath() + QStringLiteral("/keep")));
}

// One damaged or unusual file with what must be readable from it. The bytes are a QByteArray
// because several rows contain NULs, at which a plain C string would end.
struct BadFile {
  const char* what;
  QByteArray bytes;
  const char* leftBeforeWrite;  // what "Left" of "Album" reads from the file as it is
  const char* leftAfterWrite;   // what it reads once another value was written
  bool setAside;                // the file is kept as settings.ini.bad
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.what; }

QByteArray binaryBytes() {
  QByteArray bytes;
  // As 73 is odd, any 256 steps in a row produce each byte value once, NUL included. The result
  // looks random but is the same in every run.
  for (int i = 0; i < 3000; ++i) bytes.append(static_cast<char>((i * 73 + 11) % 256));
  return bytes;
}

QByteArray hugeBytes() {
  QByteArray bytes("[Album]\nLeft=5\n");
  // Comment lines add size without adding values. The loop stops just past the limit: 15 bytes and
  // 4182 lines of 1003 make 4194561, which is 257 more than 4 MB.
  const QByteArray filler = "; " + QByteArray(1000, 'x') + "\n";
  while (bytes.size() <= 4 * 1024 * 1024) bytes.append(filler);
  return bytes;
}

class BadFiles : public testing::TestWithParam<BadFile> {};

TEST_P(BadFiles, ReadWhatCanBeReadAndKeepTheOriginal) {
  const BadFile& c = GetParam();
  writeFile(settingsFilePath(), c.bytes);
  // Reading comes first, while the damaged file is still in place. The write below is what
  // replaces it, and the same value is then checked again from the rewritten file.
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Left")), QString::fromUtf8(c.leftBeforeWrite)) << c.what;
  EXPECT_EQ(ReadSetting(section::Options, QStringLiteral("OpeningScreen")), QString()) << c.what;

  WriteSetting(section::Options, QStringLiteral("OpeningScreen"), QStringLiteral("-1"));
  EXPECT_EQ(ReadSetting(section::Options, QStringLiteral("OpeningScreen")), QStringLiteral("-1")) << c.what;
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Left")), QString::fromUtf8(c.leftAfterWrite)) << c.what;
  const QString aside = settingsFilePath() + QStringLiteral(".bad");
  EXPECT_EQ(QFile::exists(aside), c.setAside) << c.what;
  if (c.setAside) {
    // The copy must hold the original bytes, not what the store made of them, or the parts it
    // could not read would be lost.
    EXPECT_EQ(readFile(aside), c.bytes) << c.what;
  }
}

// The Junk line is longer than the 64 KB a line may have, so it is skipped, and the line after it
// must still be read.
QByteArray withOverlongLine() { return "[Album]\nJunk=" + QByteArray(70 * 1024, 'x') + "\nLeft=5\n"; }

// The explicit lengths 22 and 32 carry the bytes past the embedded NUL. A header spoiled by a NUL
// still ends the section before it, so its "Left=9" does not reach Album, whereas "[Album" without
// its bracket still opens Album. Empty and comment-only files hold nothing damaged and are not set
// aside.
INSTANTIATE_TEST_SUITE_P(
    Settings, BadFiles,
    testing::Values(
        BadFile{"empty", QByteArray(), "", "", false},
        BadFile{"binary after a good start", QByteArray("[Album]\nLeft=5\n") + binaryBytes(), "5", "5", true},
        BadFile{"NULs after a good file", QByteArray("[Album]\nLeft=5\n") + QByteArray(8192, '\0'), "5", "5", true},
        BadFile{"one NUL in the middle", QByteArray("[Album]\nTo\0p=3\nLeft=5\n", 22), "5", "5", true},
        BadFile{"a NUL in a header", QByteArray("[Album]\nLeft=5\n[Ed\0itor]\nLeft=9\n", 32), "5", "5", true},
        BadFile{"truncated header", "[Album]\nLeft=5\n[Direc", "5", "5", true},
        BadFile{"unterminated header keeps its values", "[Options]\nA=1\n[Album\nLeft=5\n", "5", "5", true},
        BadFile{"truncated inside a character", "[Album]\nLeft=5\nTop=\xc3", "5", "5", true},
        BadFile{"line that is not UTF-8", "[Album]\n\xff\xfe=1\nLeft=5\n", "5", "5", true},
        BadFile{"line without a name", "[Album]\n=1\nLeft=5\n", "5", "5", true},
        BadFile{"comments only", "; nothing set yet\n\n# nor here\n", "", "", false},
        BadFile{"over-long line", withOverlongLine(), "5", "5", true}),
    [](const auto& info) { return gw::test::caseName(info.param.what); });

// What is at a path, to tell whether it was replaced or written to.
struct Snapshot {
  mode_t mode = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  std::string link;  // where a symbolic link points
};

// Uses lstat, so a symbolic link is described itself and not what it points to. A missing path
// gives the zeroed snapshot, so a file that disappears shows up as a difference.
Snapshot snapshotOf(const QString& path) {
  Snapshot shot;
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return shot;
  shot = {info.st_mode, info.st_ino, info.st_size, info.st_mtim, {}};
  if (S_ISLNK(info.st_mode)) shot.link = QFile::symLinkTarget(path).toStdString();
  return shot;
}

// The inode shows a replacement by rename, and the modification time shows a write in place even
// at the same size. The access time is left out because merely reading the file may change it.
void expectSame(const Snapshot& before, const Snapshot& after, const char* what) {
  EXPECT_EQ(after.mode, before.mode) << what;
  EXPECT_EQ(after.inode, before.inode) << what << ": replaced";
  EXPECT_EQ(after.size, before.size) << what;
  EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec) << what << ": written to";
  EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec) << what << ": written to";
  EXPECT_EQ(after.link, before.link) << what;
}

// Each row brings a function that puts the unusable thing at the path, and the reason that must
// appear in the notice to the user.
struct UnusableFile {
  const char* what;
  void (*make)(const QString& path);
  const char* leftRead;  // what "Left" of "Album" reads from it
  const char* problem;   // why it is left alone, as the user is told
  bool aboutPermissions = false;
};

void PrintTo(const UnusableFile& c, std::ostream* os) { *os << c.what; }

class UnusableFiles : public testing::TestWithParam<UnusableFile> {};

TEST_P(UnusableFiles, AreLeftAsTheyAreWhileChangesLastForTheRunAndTheUserIsToldOnce) {
  const UnusableFile& c = GetParam();
  // Permission bits do not stop root from reading, so a row that depends on them means something
  // only for an ordinary user.
  if (c.aboutPermissions) {
    GW_RUN_UNPRIVILEGED();
  }
  // Taking a notice removes it, so this empties out what earlier tests in the same process left
  // behind. Otherwise the notice checked below could be about another file.
  while (settings::takeHeldSettingsNotice()) {
  }
  const QString path = settingsFilePath();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  c.make(path);
  // Taken before the first access through the store, so that a change made by a mere read is
  // caught as well.
  const Snapshot before = snapshotOf(path);
  const QByteArray bytesBefore = readFile(path);

  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Left")), QString::fromUtf8(c.leftRead)) << c.what;
  WriteSetting(section::Options, QStringLiteral("OpeningScreen"), QStringLiteral("-1"));
  // A second change, so that the check at the end proves one notice for several changes and not
  // one for each.
  WriteSetting(section::Album, QStringLiteral("Top"), QStringLiteral("7"));
  EXPECT_EQ(ReadSetting(section::Options, QStringLiteral("openingscreen")), QStringLiteral("-1")) << c.what;
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Top")), QStringLiteral("7")) << c.what;
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Left")), QString::fromUtf8(c.leftRead)) << c.what;
  gw::clsRegistryAgent agent;
  agent.setRegistryKey(section::Album);
  agent.setSubKey(QStringLiteral("Top"));
  // Deleting works on the held values too, and must leave the file alone just as writing does.
  agent.DeleteValue();
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Top")), QString()) << c.what;

  expectSame(before, snapshotOf(path), c.what);
  EXPECT_EQ(readFile(path), bytesBefore) << c.what;
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bad"))) << c.what;
  // The notice waits to be fetched and is not shown by the store itself. It is asserted, not just
  // expected, because the lines below dereference it.
  const std::optional<settings::HeldSettingsNotice> notice = settings::takeHeldSettingsNotice();
  ASSERT_TRUE(notice.has_value()) << c.what;
  EXPECT_EQ(notice->path, path);
  EXPECT_EQ(notice->problem, QString::fromUtf8(c.problem));
  EXPECT_EQ(settings::heldSettingsText(*notice),
            QStringLiteral("The settings file \"") + path + QStringLiteral("\" cannot be used: ") + c.problem +
                QStringLiteral(". The program goes on with the settings it could read; changes to the settings last "
                               "until it ends and are not saved, and the file is left as it is."));
  EXPECT_FALSE(settings::takeHeldSettingsNotice().has_value()) << c.what << ": told twice";
}

void writeUnreadable(const QString& path) {
  writeFile(path, "[Album]\nLeft=5\n");
  // Mode 0200 allows the owner to write but not to read. The store could thus write to the file,
  // and must still refrain because it does not know what is in it.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
}

// Reading the start of a process's own memory fails with an I/O error.
void linkToFailingReads(const QString& path) {
  ASSERT_EQ(::symlink("/proc/self/mem", QFile::encodeName(path).constData()), 0);
}

// There is no separate step to make the folder: writeFile creates it on the way to the file
// inside.
void makeFolder(const QString& path) { writeFile(path + QStringLiteral("/keep"), "x"); }
void writeHuge(const QString& path) { writeFile(path, hugeBytes()); }
void writeBinary(const QString& path) { writeFile(path, binaryBytes()); }
// "Left=5" stands before any header and so belongs to no section, which leaves nothing the store
// could use.
void writeOtherText(const QString& path) { writeFile(path, "Left=5\nhello world\n"); }

// What decides between this and being set aside is whether a section was found: the same binary
// bytes after a good Album section are copied to .bad. The oversized file is the exception, as its
// Left is readable and the file is still left alone.
INSTANTIATE_TEST_SUITE_P(
    Settings, UnusableFiles,
    testing::Values(UnusableFile{"no read permission", writeUnreadable, "", "Permission denied", true},
                    UnusableFile{"an input output error", linkToFailingReads, "", "Input/output error"},
                    UnusableFile{"a folder", makeFolder, "", "it is a folder"},
                    UnusableFile{"too large", writeHuge, "5", "it is larger than 4 MB"},
                    UnusableFile{"binary", writeBinary, "", "it holds no settings"},
                    UnusableFile{"text without sections", writeOtherText, "", "it holds no settings"}),
    [](const auto& info) { return gw::test::caseName(info.param.what); });

TEST(SettingsStore, EveryDamagedFileIsKeptUnderANumberOfItsOwn) {
  const QString path = settingsFilePath();
  // The lengths count the trailing NULs, which make the file damaged: 15 bytes of text and two
  // NULs are 17. The differing values and lengths tell the copies apart.
  const QByteArray damages[] = {QByteArray("[Album]\nLeft=1\n\0\0", 17), QByteArray("[Album]\nLeft=2\n\0", 16),
                                QByteArray("[Album]\nLeft=3\n\0\0\0", 18)};
  for (const QByteArray& damage : damages) {
    writeFile(path, damage);
    // The write triggers the setting aside. The next round then puts a new damaged file over the
    // clean one, and its copy must take a free number and not overwrite an earlier copy.
    WriteSetting(section::Options, QStringLiteral("OpeningScreen"), QStringLiteral("-1"));
  }
  EXPECT_EQ(readFile(path + ".bad"), damages[0]);
  EXPECT_EQ(readFile(path + ".bad.2"), damages[1]);
  EXPECT_EQ(readFile(path + ".bad.3"), damages[2]);
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Left")), QStringLiteral("3"));
}

// A named pipe (or a device) in place of the file is never opened for its
// text: reading it would wait for a writer for ever.
TEST(SettingsStore, ANamedPipeInPlaceOfTheFileIsLeftAloneWithoutWaiting) {
  const QString path = settingsFilePath();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  // Runs in a thread of its own so that a store that blocks on the pipe fails the test and does
  // not hang it.
  auto reading = std::async(std::launch::async, [] {
    gw::clsRegistryAgent agent;
    agent.setRegistryKey(section::Album);
    agent.setSubKey(QStringLiteral("Left"));
    agent.GetValue();
    // Saved at once, because SetValue replaces the agent's status.
    const qint32 read = agent.Status();
    agent.setKeyValue(QStringLiteral("1"));
    agent.SetValue();
    return std::pair{read, agent.Status()};
  });
  if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    // Let the stuck reader go before failing.
    ::close(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK));
    FAIL() << "the settings store waited on the pipe";
  }
  const auto [read, written] = reading.get();
  EXPECT_EQ(read, settings::registry::NotFound);
  EXPECT_EQ(written, settings::registry::CannotOpen);
  struct stat info {};
  ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe is not replaced";
}

// One section header as long as a line may be, 32,767 levels deep: read,
// kept through a change, and the sections beside it unharmed.
TEST(SettingsStore, ASectionHeaderAsLongAsALineMayBeIsReadAndKept) {
  // Starts at one character and grows by two until it has 65533, which with the two brackets makes
  // a line of 65535, within the 64 KB limit.
  QByteArray levels = "a";
  while (levels.size() + 4 <= 64 * 1024) levels += "/a";
  writeFile(settingsFilePath(), "[Album]\nLeft=7\n[" + levels + "]\nDeep=yes\n[Options]\nOpeningScreen=-1\n");
  const QString deep = QString(section::Root) + QLatin1Char('\\') + QString::fromLatin1(levels).replace('/', '\\');
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("left")), QStringLiteral("7"));
  // The upper-case path checks that matching without regard to case holds through all levels, the
  // root included.
  EXPECT_EQ(ReadSetting(deep.toUpper(), QStringLiteral("DEEP")), QStringLiteral("yes"));
  WriteSetting(section::Album, QStringLiteral("Top"), QStringLiteral("3"));
  EXPECT_EQ(ReadSetting(deep, QStringLiteral("Deep")), QStringLiteral("yes"));
  EXPECT_EQ(ReadSetting(section::Options, QStringLiteral("OpeningScreen")), QStringLiteral("-1"));
  // The header was typed with slashes but is written back with backslashes. The replace changes
  // levels itself, so nothing after this may rely on the old form.
  EXPECT_TRUE(readFile(settingsFilePath()).contains("[" + levels.replace('/', '\\') + "]\nDeep=yes\n"));
  EXPECT_FALSE(QFile::exists(settingsFilePath() + QStringLiteral(".bad")));
}

// The file is parsed once while it stays the same, but every change made
// to it by another program is seen at the next read: in place at the same
// size at once, in place at another size, and replaced by a rename.
TEST(SettingsStore, ChangesMadeByAnotherProgramAreSeenAtTheNextRead) {
  const QString path = settingsFilePath();
  writeFile(path, "[Album]\nLeft=1\n");
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Left")), QStringLiteral("1"));
  // Nothing has changed since the last read, so this is where the already parsed values can be
  // used again.
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Left")), QStringLiteral("1"));
  // Both texts are 15 bytes long and the write follows at once, so comparing sizes, or times in
  // whole seconds, would miss this change.
  writeFile(path, "[Album]\nLeft=2\n");
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Left")), QStringLiteral("2"));
  writeFile(path, "[Album]\nLeft=300\n");
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Left")), QStringLiteral("300"));
  writeFile(path + QStringLiteral(".new"), "[Album]\nLeft=4\n");
  // The rename brings in a different inode, as an editor that saves through a temporary file
  // would.
  ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(), QFile::encodeName(path).constData()),
            0);
  EXPECT_EQ(ReadSetting(section::Album, QStringLiteral("Left")), QStringLiteral("4"));
}

}  // namespace
