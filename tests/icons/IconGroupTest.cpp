// Whole icon groups out of programs and libraries: the file written holds
// the same images, byte for byte, as icoutils' wrestool -x -t14 writes, for
// PE32 and PE32+ libraries built by the mingw-w64 tools and for a 16-bit NE
// file built by hand; damaged groups fail with a message, never a crash.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "IconTestData.h"
#include "ProgramFixtures.h"
#include "TestEnvironment.h"
#include "icons/IconFile.h"
#include "icons/IconGroupExtraction.h"
#include "icons/ProgramIcons.h"
#include "imaging/IconSizes.h"
#include "imaging/MultiSizeIcoWriter.h"

namespace gw {
namespace {

using test::iconDib;
using test::iconFile;
using test::solidIcon;

QByteArray multiSizeIcon(const QColor& colour) {
  const Outcome<QByteArray> icon = imaging::encodeMultiSizeIco(solidIcon(colour, 64), {16, 32, 48, 256});
  return icon ? *icon : QByteArray();
}

// The groups in the order the extractor numbers them (named first, then
// numbered ascending), and what each holds.
struct Group {
  const char* name;
  QByteArray icon;
};
QList<Group> groups() {
  return {{"APP", multiSizeIcon(Qt::red)},
          {"TOOLS", iconFile({iconDib(solidIcon(Qt::blue, 16), 4), iconDib(solidIcon(Qt::blue), 8),
                              iconDib(solidIcon(Qt::blue), 24)})},
          {"7", iconFile({test::pngBytes(solidIcon(Qt::green, 48))})}};
}

// wrestool's output: the icon file, then slack its size sum counts twice
// and whose bytes are unspecified: in PE files as many bytes as the group
// resource is long (6 + 14 per member); in NE files also the padding of
// every resource to its alignment unit.
QByteArray wrestoolGroup(const QString& program, const QString& name) {
  QProcess process;
  process.start(QStringLiteral("wrestool"),
                {QStringLiteral("-x"), QStringLiteral("--type=14"), QStringLiteral("--name=") + name, program});
  EXPECT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0)
      << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput();
}

enum class Slack { GroupLength, Padded };
void expectSameAsWrestool(const QByteArray& ours, const QByteArray& wrestool, Slack slack = Slack::GroupLength) {
  const int members = uchar(ours.at(4)) | uchar(ours.at(5)) << 8;
  EXPECT_EQ(wrestool.left(ours.size()), ours);
  if (slack == Slack::GroupLength) {
    EXPECT_EQ(wrestool.size() - ours.size(), 6 + 14 * members);
  }
}

class IconGroupOfLibrary : public testing::TestWithParam<test::Machine> {};

TEST_P(IconGroupOfLibrary, IsWhatWrestoolWritesAndHoldsEveryImageAsStored) {
  QTemporaryDir folder;
  QList<test::ResourceIcon> resources;
  for (const Group& g : groups()) resources.append({QString::fromLatin1(g.name), g.icon});
  QString why;
  const QString library = test::buildLibrary(folder.path(), resources, GetParam(), &why);
  ASSERT_FALSE(library.isEmpty()) << why.toStdString();
  const Outcome<ProgramIcons> program = ProgramIcons::open(library);
  ASSERT_TRUE(program);
  EXPECT_EQ(program->kind(),
            GetParam() == test::Machine::X64 ? ProgramIcons::Kind::PE32Plus : ProgramIcons::Kind::PE32);
  ASSERT_EQ(program->count(), 3);
  for (int index = 0; index < 3; ++index) {
    const Group g = groups()[index];
    SCOPED_TRACE(g.name);
    const QString target = folder.filePath(QStringLiteral("group%1.ico").arg(index));
    ASSERT_TRUE(ExtractIconGroup(library, index, target));
    const QByteArray written = test::readFile(target);
    expectSameAsWrestool(written, wrestoolGroup(library, QString::fromLatin1(g.name)));
    // The icon put in comes out: same directory fields, same image bytes.
    EXPECT_EQ(written, g.icon);
  }
}

INSTANTIATE_TEST_SUITE_P(Machines, IconGroupOfLibrary, testing::Values(test::Machine::X86, test::Machine::X64),
                         [](const auto& info) { return info.param == test::Machine::X64 ? "PE32Plus" : "PE32"; });

TEST(IconGroupOfNeFile, IsWhatWrestoolWritesWithEveryImageAsStored) {
  const QList<QByteArray> images{iconDib(solidIcon(Qt::red, 16), 4), iconDib(solidIcon(Qt::red), 8),
                                 iconDib(solidIcon(Qt::red), 32)};
  const QByteArray ne = test::neFile({images, {iconDib(solidIcon(Qt::blue), 4)}});
  QTemporaryDir folder;
  const QString program = test::writeFile(folder.filePath(QStringLiteral("old16.exe")), ne);
  const QString target = folder.filePath(QStringLiteral("g.ico"));
  ASSERT_TRUE(ExtractIconGroup(program, 0, target));
  const QByteArray written = test::readFile(target);
  expectSameAsWrestool(written, wrestoolGroup(program, QStringLiteral("100")), Slack::Padded);
  // Three images, each as stored (NE resources end on 16-byte boundaries).
  const Outcome<QList<IconEntryInfo>> directory = readIconDirectory(written);
  ASSERT_TRUE(directory);
  ASSERT_EQ(directory->size(), 3);
  for (int i = 0; i < 3; ++i) {
    const quint32 offset = quint32(uchar(written[6 + 16 * i + 12])) | quint32(uchar(written[6 + 16 * i + 13])) << 8;
    EXPECT_TRUE(written.mid(offset).startsWith(images[i])) << i;
  }
  EXPECT_TRUE(ExtractIconGroup(program, 1, target));
  EXPECT_EQ(ExtractIconGroup(program, 2, target).errorNumber(), err::InvalidPropertyValue);
}

TEST(IconGroupOfDamagedFile, FailsWithItsNumberAndKeepsTheTarget) {
  QTemporaryDir folder;
  const QString target = test::writeFile(folder.filePath(QStringLiteral("kept.ico")), "old");
  // A group whose members name images that are not there.
  QByteArray ne = test::neFile({{iconDib(solidIcon(Qt::red), 4)}});
  const qsizetype group = ne.lastIndexOf(QByteArray("\0\0\1\0\1\0", 6));
  ASSERT_GT(group, 0);
  test::put16(ne, group + 6 + 12, 99);
  const QString damaged = test::writeFile(folder.filePath(QStringLiteral("damaged.exe")), ne);
  EXPECT_EQ(ExtractIconGroup(damaged, 0, target).errorNumber(), err::InvalidFileFormat);
  // A group repeating one image many times is written once per member,
  // within the memory budget.
  QByteArray repeated = test::neFile({QList<QByteArray>(40, iconDib(solidIcon(Qt::red), 32))});
  const Outcome<ProgramIcons> program = ProgramIcons::fromData(repeated);
  ASSERT_TRUE(program);
  const Outcome<QByteArray> file = program->iconGroupFile(0);
  ASSERT_TRUE(file);
  EXPECT_EQ(readIconDirectory(*file)->size(), 40);
  EXPECT_EQ(ExtractIconGroup(folder.filePath(QStringLiteral("missing.exe")), 0, target).errorNumber(),
            err::FileNotFound);
  EXPECT_EQ(test::readFile(target), "old");
}

}  // namespace
}  // namespace gw
