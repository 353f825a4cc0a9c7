// The icon resources of programs and libraries: real PE32 and PE32+
// libraries built by the mingw-w64 tools, an NE file built byte by byte,
// and damaged variants of each.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "IconTestData.h"
#include "ProgramFixtures.h"
#include "TestEnvironment.h"
#include "icons/ProgramIcons.h"

namespace gw {
namespace {

using test::iconDib;
using test::iconFile;
using test::solidIcon;

// The groups of the test library, and the colour each shows, in the order
// the extractor numbers them: named groups first (as the resource compiler
// sorts them), then numbered ones ascending.
struct Group {
  const char* name;
  QColor colour;
};
// The order here is not the extractor's, so groups returned in this order would not match
// kExpectedOrder.
const Group kGroups[] = {
    {"5", QColor(0, 0, 255)},     {"ZAPP", QColor(255, 0, 0)}, {"1", QColor(0, 128, 0)},
    {"ABC", QColor(255, 255, 0)}, {"3", QColor(128, 0, 128)},
};
const char* const kExpectedOrder[] = {"ABC", "ZAPP", "1", "3", "5"};

QColor colourOf(const char* name) {
  for (const Group& g : kGroups)
    if (qstrcmp(g.name, name) == 0) return g.colour;
  return {};
}

// Each group in another form: sizes, depths and PNG, the 32 x 32 image
// always the one with the group's colour.
QByteArray groupIcon(const Group& g) {
  // The wanted picture has the group's colour and the others the near-black (1, 2, 3), so choosing
  // the wrong image shows in a single pixel.
  const QImage wanted = solidIcon(g.colour);
  const QImage decoy = solidIcon(QColor(1, 2, 3), 16);
  // The first characters of the five names differ, and "5" takes the default. "ABC" and "5" test
  // the choice by size, against 16 x 16 and 48 x 48; "1" tests the choice by depth, 24 bits
  // against 8; "3" holds a PNG alone.
  switch (g.name[0]) {
    case 'A': return iconFile({iconDib(decoy, 4), iconDib(wanted, 4)});
    case 'Z': return iconFile({iconDib(solidIcon(g.colour, 48), 32)});  // only 48 x 48: scaled
    case '1': return iconFile({iconDib(solidIcon(QColor(1, 2, 3)), 8), iconDib(wanted, 24)});
    case '3': return iconFile({test::pngBytes(wanted)});
    default: return iconFile({iconDib(wanted, 32), iconDib(solidIcon(QColor(1, 2, 3), 48), 32)});
  }
}

QList<test::ResourceIcon> libraryGroups() {
  QList<test::ResourceIcon> groups;
  for (const Group& g : kGroups) groups.append({QString::fromLatin1(g.name), groupIcon(g)});
  return groups;
}

// The two sample points hold for scaled icons too: the clear corner is a quarter of the side, so
// 12 of 48 pixels, or 4 of 16, become 8 of 32. Point (2, 2) lies well inside it and (20, 20) well
// outside. A failed ASSERT leaves only this function, and the calling test goes on.
void expectGroupPicture(const IconImage& icon, const QColor& colour) {
  ASSERT_EQ(icon.color.size(), QSize(32, 32));
  const QImage shown = iconToArgb(icon);
  EXPECT_EQ(qAlpha(shown.pixel(2, 2)), 0) << "the clear corner stays clear";
  EXPECT_EQ(shown.pixel(20, 20), colour.rgba());
  // In the mask 1 means clear and 0 means drawn.
  EXPECT_EQ(icon.mask.pixelIndex(2, 2), 1);
  EXPECT_EQ(icon.mask.pixelIndex(20, 20), 0);
}

// Opening the bytes as a file (read piece by piece, only what the tables
// point at) gives what reading them from memory gives: the same refusal,
// or the same groups, pictures and group files.
void expectFileReadsAsBytes(const QByteArray& bytes) {
  QTemporaryDir folder;
  const QString path = test::writeFile(folder.filePath("program.dll"), bytes);
  const Outcome<ProgramIcons> fromFile = ProgramIcons::open(path);
  const Outcome<ProgramIcons> fromBytes = ProgramIcons::fromData(bytes);
  // Both must agree before either value is used, since only an opened result has groups to
  // compare.
  ASSERT_EQ(fromFile.ok(), fromBytes.ok());
  if (!fromBytes.ok()) {
    EXPECT_EQ(fromFile.errorNumber(), fromBytes.errorNumber());
    // IconCount has no way to report an error here: a file that is refused counts as 0.
    EXPECT_EQ(IconCount(path), 0);
    return;
  }
  ASSERT_EQ(fromFile->count(), fromBytes->count());
  EXPECT_EQ(IconCount(path), fromBytes->count());
  // A damaged table can claim thousands of groups, so at most 100 are compared.
  for (int i = 0; i < std::min(fromBytes->count(), 100); ++i) {
    SCOPED_TRACE(i);
    // An icon may fail to read in a file that opens; then it has to fail on both sides.
    const Outcome<IconImage> a = fromFile->icon(i), b = fromBytes->icon(i);
    ASSERT_EQ(a.ok(), b.ok());
    if (b.ok()) {
      EXPECT_EQ(iconToArgb(*a), iconToArgb(*b));
    }
    const Outcome<QByteArray> groupA = fromFile->iconGroupFile(i), groupB = fromBytes->iconGroupFile(i);
    ASSERT_EQ(groupA.ok(), groupB.ok());
    if (groupB.ok()) {
      EXPECT_EQ(*groupA, *groupB);
    }
  }
}

// The bytes a process has read so far ("rchar" of /proc/self/io).
qint64 bytesReadByThisProcess() {
  // The kernel counts here the bytes returned by read calls, including those served from its
  // cache, so a file read earlier still counts. Reading this file adds a little to the count
  // itself. The result is -1 where the file or the line is missing.
  QFile io("/proc/self/io");
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : io.readAll().split('\n'))
    if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
  return -1;
}

// Each test gets its own freshly built library, for the machine given by the parameter. The
// library lies in folder_, which is removed with the fixture.
class ProgramIconsPe : public testing::TestWithParam<test::Machine> {
 protected:
  void SetUp() override {
    QString why;
    path_ = test::buildLibrary(folder_.path(), libraryGroups(), GetParam(), &why);
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on path_.
    ASSERT_FALSE(path_.isEmpty()) << "the mingw-w64 binutils are needed: " << why.toStdString();
  }
  QTemporaryDir folder_;
  QString path_;
};

TEST_P(ProgramIconsPe, CountsAndReadsTheGroupsInExtractorOrder) {
  const Outcome<ProgramIcons> icons = ProgramIcons::open(path_);
  ASSERT_TRUE(icons.ok()) << icons.failure().text.toStdString();
  EXPECT_EQ(icons->kind(), GetParam() == test::Machine::X64 ? ProgramIcons::Kind::PE32Plus : ProgramIcons::Kind::PE32);
  ASSERT_EQ(icons->count(), 5);
  EXPECT_EQ(IconCount(path_), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(kExpectedOrder[i]);
    const Outcome<IconImage> icon = icons->icon(i);
    ASSERT_TRUE(icon.ok()) << icon.failure().text.toStdString();
    expectGroupPicture(*icon, colourOf(kExpectedOrder[i]));
  }
  // Valid numbers run from 0 to count - 1, here 0 to 4; the first one past the end and a negative
  // one give the same error.
  EXPECT_EQ(icons->icon(5).errorNumber(), err::InvalidPropertyValue);
  EXPECT_EQ(icons->icon(-1).errorNumber(), err::InvalidPropertyValue);
  EXPECT_EQ(iconToArgb(*icons->icon(1)).pixel(20, 20), QColor(255, 0, 0).rgba());
  EXPECT_FALSE(icons->icon(9).ok());
}

// Type 14 is the resource type of icon groups. An independent tool lists them one to a line, and
// the lines are counted by the option text they contain.
TEST_P(ProgramIconsPe, AgreesWithWrestoolOnTheCount) {
  QProcess wrestool;
  wrestool.start("wrestool", {"-l", "--type=14", path_});
  ASSERT_TRUE(wrestool.waitForFinished(30000)) << "wrestool (icoutils) is needed";
  const int listed = QString::fromLocal8Bit(wrestool.readAllStandardOutput()).count("--type=14");
  EXPECT_EQ(IconCount(path_), listed);
}

TEST_P(ProgramIconsPe, DamagedFilesGiveNoIconsNotACrash) {
  const QByteArray good = test::readFile(path_);
  const qint64 rsrc = test::resourceSectionOffset(good);
  ASSERT_GT(rsrc, 0);
  // The header offset has 32 bits; its low 16 are enough for the small headers of this library.
  const qint64 pe = uchar(good[0x3c]) | (uchar(good[0x3d]) << 8);
  // Each call changes a fresh copy, so every case has exactly one damage.
  auto patched = [&](qint64 at, quint32 value, int width) {
    QByteArray bytes = good;
    if (width == 2)
      test::put16(bytes, at, quint16(value));
    else
      test::put32(bytes, at, value);
    return bytes;
  };
  // Damage to the headers refuses the file, while damage inside the resources still lets it open.
  // A resource folder has a 16-byte header, with the count of numbered entries at 14, and then
  // 8-byte entries whose second half is an offset; its high bit marks a folder, so 0x80000000
  // leads back to the root. The data directories start at 96 in the optional header of PE32 and at
  // 112 in PE32+, and the resource entry is the third, 16 bytes on.
  const struct {
    const char* name;
    QByteArray bytes;
    bool opens;
  } cases[] = {
      {"header offset past the end", patched(0x3c, 0xfffffff0u, 4), false},
      {"not a PE signature", patched(pe, 0x4550584d, 4), false},
      {"unknown optional header", patched(pe + 24, 0x999, 2), false},
      {"65535 sections", patched(pe + 6, 0xffff, 2), false},
      {"root lists 65535 entries", patched(rsrc + 14, 0xffff, 2), true},
      {"type entry points at the root (a loop)", patched(rsrc + 16 + 4, 0x80000000u, 4), true},
      {"type entry points past the section", patched(rsrc + 16 + 4, 0x8fffffffu, 4), true},
      {"type entry is data, not a folder", patched(rsrc + 16 + 4, 0x10, 4), true},
      {"resource directory rva past every section",
       patched(pe + 24 + (good[pe + 24] == 0x0b && good[pe + 25] == 0x02 ? 112 : 96) + 16, 0x7ffffff0u, 4), false},
      {"truncated inside the resources", good.left(rsrc + 40), true},
      {"truncated in the headers", good.left(pe + 30), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectFileReadsAsBytes(c.bytes);
    const Outcome<ProgramIcons> icons = ProgramIcons::fromData(c.bytes);
    EXPECT_EQ(icons.ok(), c.opens) << (icons.ok() ? "" : icons.failure().text.toStdString());
    if (!icons.ok()) {
      EXPECT_EQ(icons.errorNumber(), err::InvalidFileFormat);
      continue;
    }
    // The results are dropped: what matters is that each read returns, also for a looping or cut
    // table.
    for (int i = 0; i < std::min(icons->count(), 100); ++i) (void)icons->icon(i);
  }
  // A root listing the group type twice: the first entry counts (here the
  // icon images' folder, eight of them), the second is not added to it.
  const Outcome<ProgramIcons> repeated = ProgramIcons::fromData(patched(rsrc + 16, 14, 4));
  ASSERT_TRUE(repeated.ok());
  // The five groups hold 2 + 1 + 2 + 1 + 2 = 8 images. Read as groups, these are pictures and not
  // directories, so the first one fails.
  EXPECT_EQ(repeated->count(), 8);
  EXPECT_FALSE(repeated->icon(0).ok());

  // Bytes changed all over the resource section: each variant opens or is
  // refused, and its icons read or fail, without reading past the end.
  quint32 seed = 12345;
  for (int round = 0; round < 400; ++round) {
    QByteArray bytes = good;
    for (int k = 0; k < 4; ++k) {
      // A linear congruential generator with a fixed start: unsigned arithmetic wraps at 32 bits,
      // so every run changes the same bytes and a failure can be repeated.
      seed = seed * 1103515245u + 12345u;
      // The remainder keeps the position between the start of the section and the last byte of the
      // file. The lowest 8 bits of the seed are shifted out because they repeat after short
      // periods.
      const qint64 at = rsrc + (seed >> 8) % (good.size() - rsrc);
      bytes[at] = char(seed >> 24);
    }
    // The comparison writes a file, so it is made for every eighth variant, 50 of the 400.
    if (round % 8 == 0) expectFileReadsAsBytes(bytes);
    const Outcome<ProgramIcons> icons = ProgramIcons::fromData(bytes);
    if (icons.ok())
      for (int i = 0; i < std::min(icons->count(), 10); ++i) (void)icons->icon(i);
  }
}

// A library whose icons are a small part of it: opening it reads the
// headers, the resource directory and the icons, not the rest; counting
// its icons reads no icon at all. What is read is the same as the whole
// file gives.
TEST_P(ProgramIconsPe, OpeningALargeLibraryReadsItsIconsNotTheRest) {
  // 24 MiB, far above the limits of 1 MiB for opening and 256 KiB for counting that are checked
  // below.
  constexpr qint64 kPadding = 24 << 20;
  QTemporaryDir folder;
  QString why;
  const QString large = test::buildLibrary(folder.path(), libraryGroups(), GetParam(), &why, "large.dll", kPadding);
  ASSERT_FALSE(large.isEmpty()) << why.toStdString();
  ASSERT_GT(QFileInfo(large).size(), kPadding);
  ASSERT_GE(bytesReadByThisProcess(), 0) << "no /proc/self/io";

  qint64 before = bytesReadByThisProcess();
  // Only the call to be measured stands between two readings of the counter. Pictures are checked,
  // and the whole file is loaded, after both measurements, since those reads would be counted too.
  const Outcome<ProgramIcons> icons = ProgramIcons::open(large);
  const qint64 opening = bytesReadByThisProcess() - before;
  before = bytesReadByThisProcess();
  EXPECT_EQ(IconCount(large), 5);
  const qint64 counting = bytesReadByThisProcess() - before;
  ASSERT_TRUE(icons.ok()) << icons.failure().text.toStdString();
  EXPECT_LT(opening, 1 << 20);
  EXPECT_LT(counting, 256 << 10);
  for (int i = 0; i < 5; ++i) expectGroupPicture(*icons->icon(i), colourOf(kExpectedOrder[i]));
  expectFileReadsAsBytes(test::readFile(large));
}

INSTANTIATE_TEST_SUITE_P(Machines, ProgramIconsPe, testing::Values(test::Machine::X86, test::Machine::X64),
                         [](const auto& info) { return info.param == test::Machine::X64 ? "PE32Plus" : "PE32"; });

// The second group offers a wrong 16 x 16 picture before the right one, and the third has only a
// 16 x 16 image of 1 bit, which has to be scaled up to 32 x 32.
TEST(ProgramIconsNe, ReadsTheGroupsOfA16BitFile) {
  const QByteArray ne = test::neFile({{iconDib(solidIcon(Qt::red), 4)},
                                      {iconDib(solidIcon(QColor(1, 2, 3), 16), 4), iconDib(solidIcon(Qt::blue), 8)},
                                      {iconDib(solidIcon(Qt::green, 16), 1)}});
  const Outcome<ProgramIcons> icons = ProgramIcons::fromData(ne);
  ASSERT_TRUE(icons.ok()) << icons.failure().text.toStdString();
  EXPECT_EQ(icons->kind(), ProgramIcons::Kind::NE);
  ASSERT_EQ(icons->count(), 3);
  expectGroupPicture(*icons->icon(0), Qt::red);
  expectGroupPicture(*icons->icon(1), Qt::blue);
  expectGroupPicture(*icons->icon(2), Qt::green);

  QTemporaryDir folder;
  EXPECT_EQ(IconCount(test::writeFile(folder.filePath("old.exe"), ne)), 3);
  expectFileReadsAsBytes(ne);
}

TEST(ProgramIconsNe, DamagedTablesGiveNoIconsNotACrash) {
  const QByteArray good = test::neFile({{iconDib(solidIcon(Qt::red), 4)}, {iconDib(solidIcon(Qt::blue), 4)}});
  auto patched = [&](qint64 at, quint16 value) {
    QByteArray bytes = good;
    test::put16(bytes, at, value);
    return bytes;
  };
  // The table starts at 0x80 with the shift; the first type block is at 0x82, with its count 2
  // bytes in and its entries from 8 bytes in, 12 bytes each. The group block follows the two image
  // entries. An offset of 0xffff means 0xffff * 16 = 1,048,560, past the end of the file. A
  // resident name table at the same offset as the resource table means that there are no
  // resources.
  const struct {
    const char* name;
    QByteArray bytes;
    bool opens;
    int count;
  } cases[] = {
      {"alignment shift 40", patched(0x80, 40), false, 0},
      {"resource table past the end", patched(0x40 + 0x24, 0xfff0), false, 0},
      {"type count past the end", patched(0x82 + 2, 60000), false, 0},
      {"no end of the table", good.left(0x90), false, 0},
      {"no resource table", patched(0x40 + 0x26, 0x40), true, 0},
      {"image offset past the end", patched(0x82 + 8, 0xffff), true, 2},
      {"group offset past the end", patched(0x82 + 8 + 2 * 12 + 8, 0xffff), true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectFileReadsAsBytes(c.bytes);
    const Outcome<ProgramIcons> icons = ProgramIcons::fromData(c.bytes);
    ASSERT_EQ(icons.ok(), c.opens);
    if (!icons.ok()) continue;
    EXPECT_EQ(icons->count(), c.count);
    // The count comes from the table alone, so both groups are still counted when the data of the
    // first cannot be reached.
    if (c.count) {
      EXPECT_FALSE(icons->icon(0).ok());
    }
  }
}

TEST(ProgramIcons, OtherFilesHaveNoIcons) {
  QTemporaryDir folder;
  EXPECT_EQ(ProgramIcons::open(folder.filePath("missing.dll")).errorNumber(), err::FileNotFound);
  EXPECT_EQ(ProgramIcons::open(folder.path()).errorNumber(), err::PathFileAccess);
  // The device opens and reads without end, so it has to be refused before its contents are read.
  EXPECT_EQ(ProgramIcons::open("/dev/zero").errorNumber(), err::PathFileAccess);
  // The text has 19 bytes and ends before offset 0x3c, where the place of the next header would be
  // stored.
  EXPECT_EQ(ProgramIcons::open(test::writeFile(folder.filePath("text.exe"), "MZ but nothing else")).errorNumber(),
            err::InvalidFileFormat);
  EXPECT_EQ(IconCount(folder.filePath("missing.dll")), 0);
  EXPECT_EQ(IconCount(test::writeFile(folder.filePath("empty.dll"), {})), 0);
}

// A folder exists but is not a file, so it gives false like a missing name.
TEST(ProgramIcons, FileExistsFindsFilesOnly) {
  QTemporaryDir folder;
  EXPECT_TRUE(FileExists(test::writeFile(folder.filePath("app0.ico"), "x")));
  EXPECT_FALSE(FileExists(folder.filePath("APP0.ico"))) << "names are exact";
  EXPECT_FALSE(FileExists(folder.filePath("app1.ico")));
  EXPECT_FALSE(FileExists(folder.path()));
  EXPECT_FALSE(FileExists(QString()));
}

}  // namespace
}  // namespace gw
