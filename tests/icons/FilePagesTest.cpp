// A file read piece by piece: the bytes asked for, across page boundaries,
// and every way another process can change the file meanwhile told apart
// from a file left alone.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "TestEnvironment.h"
#include "icons/resources/FilePages.h"

namespace gw {
namespace {

// Checks FilePages and PagedReader against files whose bytes are known, first left alone, then
// changed between two reads. counting() supplies the content: i * 7 alone would repeat every 256
// bytes and make all 4096-byte pages equal, so i / 251 shifts it. Offsets 0, 4096 and 8192 hold 0,
// 16 and 32, and a byte taken from the wrong page shows. Errors come back through error(), and
// unchanged() tells whether the reads belong to one version of the file.
QByteArray counting(int size) {
  QByteArray bytes(size, 0);
  for (int i = 0; i < size; ++i) bytes[i] = char(i * 7 + i / 251);
  return bytes;
}

TEST(FilePages, ReadsTheBytesAskedForAcrossPages) {
  QTemporaryDir folder;
  const QByteArray bytes = counting(3 * 4096 + 100);
  const QString path = test::writeFile(folder.filePath("program.dll"), bytes);
  FilePages pages = FilePages::open(QFile::encodeName(path).constData());
  ASSERT_TRUE(pages.ok());
  EXPECT_EQ(pages.size(), bytes.size());
  // These offsets are the first byte, both sides of a page boundary, and the last byte of the
  // short fourth page.
  for (const qint64 at : {qint64(0), qint64(4095), qint64(4096), qint64(3 * 4096 + 99)})
    EXPECT_EQ(pages.byteAt(at), quint8(bytes[at])) << at;
  EXPECT_EQ(pages.byteAt(bytes.size()), 0) << "past the end";
  const PagedReader reader(pages, pages.size());
  // The value is little-endian and straddles two pages: bytes 2 and 9 end the first, 16 and 23
  // begin the second, giving 0x17100902.
  EXPECT_EQ(reader.u32(4094), quint32(quint8(bytes[4094])) | quint32(quint8(bytes[4095])) << 8 |
                                  quint32(quint8(bytes[4096])) << 16 | quint32(quint8(bytes[4097])) << 24);
  // Offsets in a sub-reader count from its own start, so 1 here is 4097 in the file.
  EXPECT_EQ(reader.sub(4096, 8).u8(1), quint8(bytes[4097]));
  QByteArray span(5000, 0);
  ASSERT_TRUE(pages.read(2000, span.size(), reinterpret_cast<unsigned char*>(span.data())));
  EXPECT_EQ(span, bytes.mid(2000, 5000));
  EXPECT_TRUE(pages.unchanged());
  // One byte more than the file has left makes the whole read fail; it is not shortened to 10.
  EXPECT_FALSE(pages.read(bytes.size() - 10, 11, reinterpret_cast<unsigned char*>(span.data())));
}

TEST(FilePages, OnlyRegularFilesOpen) {
  QTemporaryDir folder;
  const struct {
    QString path;
    FileBytes::Error error;
  } cases[] = {
      {folder.filePath("missing.dll"), FileBytes::Error::Missing},
      {folder.path(), FileBytes::Error::NotAFile},
      {"/dev/zero", FileBytes::Error::NotAFile},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FilePages::open(QFile::encodeName(c.path).constData()).error(), c.error) << c.path.toStdString();
}

// Another process changes the file after it was opened and a first page was
// read: whatever it did, what was read is not taken for one version of it.
TEST(FilePages, AFileChangedWhileItIsReadIsReportedSo) {
  const QByteArray bytes = counting(2 * 4096);
  // With flags 0 the data goes over the start of the file without truncating it, so the file keeps
  // its identity and its length can stay the same.
  const auto writeAt = [](const QString& path, const QByteArray& data, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | flags);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, data.constData(), size_t(data.size())), data.size());
    ::close(fd);
  };
  const struct {
    const char* name;
    std::function<void(const QString&)> change;
  } cases[] = {
      {"grown", [&](const QString& path) { writeAt(path, "more", O_APPEND); }},
      {"shrunk", [](const QString& path) { ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 100), 0); }},
      // The open file is the old one, no longer linked: its change time moves.
      {"replaced by another file",
       [&](const QString& path) {
         // The new file has the same length, so size alone cannot give the replacement away.
         const QString beside = test::writeFile(path + ".new", QByteArray(bytes.size(), 'n'));
         ASSERT_EQ(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()), 0);
       }},
      {"rewritten in place, its times put back",
       [&](const QString& path) {
         struct stat old {};
         ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &old), 0);
         writeAt(path, counting(bytes.size()).replace(5000, 1, "x"), 0);
         // utimensat takes the access time first, then the modification time. Setting them moves
         // the change time, which a program cannot put back this way, so that trace remains.
         const timespec times[2] = {old.st_atim, old.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    const QString path = test::writeFile(folder.filePath("program.dll"), bytes);
    FilePages pages = FilePages::open(QFile::encodeName(path).constData());
    ASSERT_EQ(pages.byteAt(10), quint8(bytes[10]));
    // Without the wait, a change within the same clock tick could leave the timestamps as they
    // were at opening.
    test::waitForALaterTimeStamp(path);
    c.change(path);
    (void)pages.byteAt(5000);
    EXPECT_FALSE(pages.unchanged());
    EXPECT_EQ(pages.error(), FileBytes::Error::Changed);
  }
}

}  // namespace
}  // namespace gw
