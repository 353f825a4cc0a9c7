#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "AlbumTestSupport.h"
#include "TestEnvironment.h"
#include "album/FileUri.h"
#include "album/InProcessThumbnails.h"
#include "album/SlotPicture.h"
#include "album/ThumbnailCache.h"
#include "album/ThumbnailHelperPool.h"
#include "album/ThumbnailMaker.h"

namespace gw {
namespace {

// A photo-like picture: a colour ramp across, a second one down, so that
// every part of its thumbnail differs.
QString makePhoto(const QString& path, int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
  picture.save(path);
  return path;
}

QString cacheFile(const QString& subfolder, const QString& path) {
  return test::cacheHome() + QStringLiteral("/thumbnails/") + subfolder + QLatin1Char('/') +
         ThumbnailCache::fileNameOf(path);
}

QString modifiedText(const QString& path) { return QString::number(QFileInfo(path).lastModified().toSecsSinceEpoch()); }

// A thumbnail of one colour as another program writes one: ImageMagick,
// which puts its text chunks after the image data. Empty uri and modified
// leave the texts out.
void writeForeignThumbnail(const QString& cachePath, QSize size, const char* color, const QString& uri,
                           const QString& modified) {
  QDir().mkpath(QFileInfo(cachePath).absolutePath());
  QStringList arguments{QStringLiteral("-size"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
                        QStringLiteral("xc:") + QLatin1String(color)};
  // ImageMagick expands % escapes in property values.
  if (!uri.isEmpty())
    arguments << QStringLiteral("-set") << QStringLiteral("Thumb::URI") << QString(uri).replace('%', "%%");
  if (!modified.isEmpty()) arguments << QStringLiteral("-set") << QStringLiteral("Thumb::MTime") << modified;
  arguments << QStringLiteral("PNG:") + cachePath;
  QProcess convert;
  convert.start(QStringLiteral("convert"), arguments);
  ASSERT_TRUE(convert.waitForFinished(30000));
  ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
}

#define SKIP_WITHOUT_IMAGEMAGICK()                                         \
  if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty()) \
  GTEST_SKIP() << "ImageMagick's convert is not installed"

int largestChannelDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  return largest;
}

ThumbnailResult make(const ThumbnailMaker& maker, const QString& path) {
  return maker.make({ThumbnailJobKind::ImageFile, path, 0});
}

TEST(ThumbnailCache, NamesFollowTheStandard) {
  // The standard's own example.
  EXPECT_EQ(ThumbnailCache::fileNameOf(QStringLiteral("/home/jens/photos/me.png")),
            QStringLiteral("c6ee772d9e49320e97ec29a7eb5b1697.png"));
  EXPECT_EQ(ThumbnailCache::uriOf(QStringLiteral("/tmp/a b/c#1.png")), QByteArray("file:///tmp/a%20b/c%231.png"));
  EXPECT_EQ(ThumbnailCache().folder(), test::cacheHome() + QStringLiteral("/thumbnails"));
}

// GLib's own escaping (python3-gi) of each name given in hex, one URI a line.
QList<QByteArray> urisByGLib(const QList<QByteArray>& names, std::string* why) {
  static const char* script =
      "import sys\n"
      "from gi.repository import GLib\n"
      "for name in sys.argv[1:]:\n"
      "    print(GLib.filename_to_uri(bytes.fromhex(name), None))\n";
  QStringList arguments{QStringLiteral("-c"), QString::fromLatin1(script)};
  for (const QByteArray& name : names) arguments << QString::fromLatin1(name.toHex());
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), arguments);
  if (!python.waitForFinished(60000) || python.exitCode() != 0) {
    *why = python.readAllStandardError().toStdString() + python.errorString().toStdString();
    return {};
  }
  return python.readAllStandardOutput().trimmed().split('\n');
}

// Other programs find the album's thumbnails, and the album theirs, only
// when the URI is escaped byte for byte as GLib escapes it.
TEST(ThumbnailCache, NamesAreEscapedAsGLibEscapesThem) {
  QList<QByteArray> names;
  for (int c = 0x20; c < 0x7F; ++c)
    if (c != '/') names << QByteArray("/tmp/a") + char(c) + "b.png";
  names << QByteArray("/tmp/caf\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC.png")  // UTF-8
        << QByteArray("/tmp/\xF0\x9F\x98\x80 smile.jpg")                // four-byte UTF-8
        << QByteArray("/tmp/latin1-\xE9t\xE9.png")                      // invalid UTF-8
        << QByteArray("/tmp/\xFF\xFE\x80.png") << QByteArray("/tmp/x;y[1]/z%41.png");
  std::string why;
  const QList<QByteArray> expected = urisByGLib(names, &why);
  ASSERT_EQ(expected.size(), names.size()) << why;
  for (qsizetype i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i].toStdString());
    EXPECT_EQ(fileUriOf(names[i]), expected[i]);
    // Names the file system holds as UTF-8 take the same way from a path.
    if (QString::fromUtf8(names[i]).toUtf8() == names[i])
      EXPECT_EQ(ThumbnailCache::uriOf(QString::fromUtf8(names[i])), expected[i]);
  }
}

// A cold make stores a private normal thumbnail; the warm make from it
// gives the same picture and information line.
TEST(ThumbnailCache, ACachedThumbnailLooksLikeTheDecodedOne) {
  QTemporaryDir dir;
  const ThumbnailCache cache;
  const ThumbnailMaker maker(&cache);
  for (const char* name : {"photo.png", "photo.jpg", "photo.bmp"}) {
    const QString path = makePhoto(dir.filePath(name), 900, 500);
    const ThumbnailResult cold = make(maker, path);
    ASSERT_FALSE(cold.failure) << name;
    const QString stored = cacheFile(QStringLiteral("normal"), path);
    ASSERT_TRUE(QFileInfo::exists(stored)) << name;

    QImageReader reader(stored);
    const QImage thumbnail = reader.read();
    EXPECT_EQ(thumbnail.size(), QSize(128, 71)) << name;
    EXPECT_EQ(thumbnail.text(QStringLiteral("Thumb::URI")), QString::fromUtf8(ThumbnailCache::uriOf(path))) << name;
    EXPECT_EQ(thumbnail.text(QStringLiteral("Thumb::MTime")), modifiedText(path)) << name;
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(stored).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u) << name;
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(stored).absolutePath()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u) << name;

    const ThumbnailResult warm = make(maker, path);
    ASSERT_FALSE(warm.failure) << name;
    ASSERT_EQ(warm.picture.size(), cold.picture.size()) << name;
    EXPECT_LE(largestChannelDifference(warm.picture, cold.picture), 2) << name;
    EXPECT_EQ(warm.infoLine, cold.infoLine) << name;
  }
  // No temporary file is left beside the thumbnails.
  EXPECT_EQ(QDir(test::cacheHome() + QStringLiteral("/thumbnails/normal")).entryList(QDir::Files | QDir::Hidden).size(),
            3);
}

// The thumbnail fitted from the file and from its cache thumbnail made
// without the cache, from a picture fitted straight into 32 x 32.
TEST(ThumbnailCache, TheCachedFitMatchesAFitStraightFromTheFile) {
  QTemporaryDir dir;
  const QString path = makePhoto(dir.filePath("wide.png"), 1600, 900);
  const ThumbnailCache cache;
  const ThumbnailResult cached = make(ThumbnailMaker(&cache), path);
  ASSERT_FALSE(cached.failure);
  const QImage straight = QImage(path).scaled(32, 18, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  ASSERT_EQ(cached.picture.size(), straight.size());
  EXPECT_LE(largestChannelDifference(cached.picture, straight), 6);
}

TEST(ThumbnailCache, ThumbnailsOfOtherProgramsAreUsed) {
  SKIP_WITHOUT_IMAGEMAGICK();
  QTemporaryDir dir;
  const QString path = test::makeImage(dir.filePath("big.png"), 1000, 1000, Qt::blue);
  const QString uri = QString::fromUtf8(ThumbnailCache::uriOf(path));
  writeForeignThumbnail(cacheFile(QStringLiteral("large"), path), {256, 256}, "red", uri, modifiedText(path));
  const ThumbnailCache cache;
  const ThumbnailResult result = make(ThumbnailMaker(&cache), path);
  ASSERT_FALSE(result.failure);
  EXPECT_EQ(result.picture.size(), QSize(32, 32));
  EXPECT_EQ(result.picture.pixel(10, 10), qRgb(255, 0, 0));
  EXPECT_TRUE(result.infoLine.startsWith(QStringLiteral("(1000x1000x")));
  // A time written with a fraction still names the same second.
  writeForeignThumbnail(cacheFile(QStringLiteral("normal"), path), {128, 128}, "lime", uri,
                        modifiedText(path) + QStringLiteral(".25"));
  EXPECT_EQ(make(ThumbnailMaker(&cache), path).picture.pixel(10, 10), qRgb(0, 255, 0));
}

// A cache file that is not for the file as it is now is passed over, the
// file decoded, and the cache file replaced by a good one.
TEST(ThumbnailCache, StaleOrDamagedThumbnailsAreReplaced) {
  SKIP_WITHOUT_IMAGEMAGICK();
  struct Case {
    const char* name;
    std::function<void(const QString& cachePath, const QString& uri, const QString& modified)> spoil;
  } cases[] = {
      {"other time",
       [](const QString& at, const QString& uri, const QString& modified) {
         writeForeignThumbnail(at, {128, 128}, "red", uri, QString::number(modified.toLongLong() - 60));
       }},
      {"other file",
       [](const QString& at, const QString&, const QString& modified) {
         writeForeignThumbnail(at, {128, 128}, "red", QStringLiteral("file:///elsewhere.png"), modified);
       }},
      {"no texts",
       [](const QString& at, const QString&, const QString&) {
         writeForeignThumbnail(at, {128, 128}, "red", {}, {});
       }},
      {"too big",
       [](const QString& at, const QString& uri, const QString& modified) {
         writeForeignThumbnail(at, {2000, 2000}, "red", uri, modified);
       }},
      {"not a png", [](const QString& at, const QString&, const QString&) { test::makeJunk(at, 300); }},
      // A valid thumbnail with more after its end than any thumbnail holds.
      {"padded",
       [](const QString& at, const QString& uri, const QString& modified) {
         writeForeignThumbnail(at, {128, 128}, "red", uri, modified);
         QFile file(at);
         ASSERT_TRUE(file.open(QIODevice::Append));
         file.write(QByteArray(4 * 1024 * 1024, '\0'));
       }},
      {"cut short",
       [](const QString& at, const QString& uri, const QString& modified) {
         writeForeignThumbnail(at, {128, 128}, "red", uri, modified);
         QFile file(at);
         file.resize(file.size() / 2);
       }},
  };
  for (const Case& c : cases) {
    QTemporaryDir dir;
    const QString path = test::makeImage(dir.filePath("big.png"), 640, 480, Qt::blue);
    const QString stored = cacheFile(QStringLiteral("normal"), path);
    c.spoil(stored, QString::fromUtf8(ThumbnailCache::uriOf(path)), modifiedText(path));
    const ThumbnailCache cache;
    const ThumbnailResult result = make(ThumbnailMaker(&cache), path);
    ASSERT_FALSE(result.failure) << c.name;
    EXPECT_EQ(result.picture.pixel(10, 10), qRgb(0, 0, 255)) << c.name;
    const QImage replaced(stored);
    EXPECT_EQ(replaced.size(), QSize(128, 96)) << c.name;
    EXPECT_EQ(replaced.text(QStringLiteral("Thumb::MTime")), modifiedText(path)) << c.name;
    EXPECT_EQ(replaced.pixel(5, 5), qRgb(0, 0, 255)) << c.name;
  }
}

TEST(ThumbnailCache, AFileChangedSinceItsThumbnailIsDecodedAgain) {
  QTemporaryDir dir;
  const QString path = test::makeImage(dir.filePath("big.jpg"), 640, 480, Qt::blue);
  const ThumbnailCache cache;
  const ThumbnailMaker maker(&cache);
  ASSERT_FALSE(make(maker, path).failure);
  test::makeImage(path, 480, 640, Qt::yellow);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
  file.close();
  const ThumbnailResult changed = make(maker, path);
  ASSERT_FALSE(changed.failure);
  EXPECT_EQ(changed.picture.size(), QSize(24, 32));
  EXPECT_GT(qRed(changed.picture.pixel(10, 10)), 200);
  EXPECT_TRUE(changed.infoLine.startsWith(QStringLiteral("(480x640x")));
  EXPECT_EQ(QImage(cacheFile(QStringLiteral("normal"), path)).size(), QSize(96, 128));
}

// Icons and pictures no larger than a normal thumbnail are decoded from the
// file each time: a cache file would be no smaller and no quicker.
TEST(ThumbnailCache, SmallPicturesAndIconsAreNotCached) {
  QTemporaryDir dir;
  const ThumbnailCache cache;
  const ThumbnailMaker maker(&cache);
  for (const QString& path :
       {test::makeImage(dir.filePath("small.png"), 128, 100), test::makeIcon(dir.filePath("a.ico")),
        test::makeImage(dir.filePath("thin.png"), 20, 120)}) {
    ASSERT_FALSE(make(maker, path).failure) << path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(cacheFile(QStringLiteral("normal"), path))) << path.toStdString();
  }
  // Nor is a picture inside the cache itself.
  const QString inside = test::makeImage(test::cacheHome() + QStringLiteral("/thumbnails/x/big.png"), 500, 500);
  ASSERT_FALSE(make(maker, inside).failure);
  EXPECT_FALSE(QFileInfo::exists(cacheFile(QStringLiteral("normal"), inside)));
}

TEST(ThumbnailCache, FailuresAreRememberedUntilTheFileChanges) {
  QTemporaryDir dir;
  const QString path = test::makeJunk(dir.filePath("broken.png"), 700);
  const ThumbnailCache cache;
  const ThumbnailMaker maker(&cache);
  const ThumbnailResult first = make(maker, path);
  ASSERT_TRUE(first.failure);
  const QString failure = cacheFile(QStringLiteral("fail/glyphwork-95"), path);
  const QImage note(failure);
  ASSERT_FALSE(note.isNull());
  EXPECT_EQ(note.text(QStringLiteral("Thumb::URI")), QString::fromUtf8(ThumbnailCache::uriOf(path)));
  EXPECT_TRUE(cache.failedBefore(path));
  const ThumbnailResult again = make(maker, path);
  ASSERT_TRUE(again.failure);
  EXPECT_EQ(again.failure->number, err::NotAnImage);
  EXPECT_EQ(again.fileSize, 700);

  // Mended (and so modified), the file is decoded.
  QFile::remove(path);
  test::makeImage(path, 300, 300, Qt::green);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
  file.close();
  EXPECT_FALSE(make(maker, path).failure);
}

// The album's fills through helper processes: the first fills the cache,
// the second takes every picture from it; the window process itself
// (the in-process source) never reads or writes it.
TEST(ThumbnailCache, TheAlbumsHelpersShareTheCache) {
  SKIP_WITHOUT_IMAGEMAGICK();
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "helpers cannot start under AddressSanitizer's address space";
#endif
  QTemporaryDir dir;
  for (int i = 0; i < 4; ++i) makePhoto(dir.filePath(QStringLiteral("p%1.png").arg(i)), 600 + i * 10, 400);
  HelperPoolOptions options;
  options.program = QStringLiteral(ALBUM_TEST_HELPER);
  options.helpers = 2;
  test::AlbumHarness album(dir.path(), std::make_unique<ThumbnailHelperPool>(options));
  album.controller->showAllFiles();
  ASSERT_EQ(album.visibleSlots(), 4);
  std::vector<QImage> first;
  for (int slot = 0; slot < 4; ++slot) first.push_back(album.area.slotPicture(slot)->picture());
  EXPECT_EQ(QDir(test::cacheHome() + QStringLiteral("/thumbnails/normal")).entryList(QDir::Files).size(), 4);
  // Marked so that a picture from the cache shows.
  const QString path = album.values.slotFiles[2];
  writeForeignThumbnail(cacheFile(QStringLiteral("normal"), path), {128, 85}, "red",
                        QString::fromUtf8(ThumbnailCache::uriOf(path)), modifiedText(path));
  album.controller->showAllFiles();
  EXPECT_EQ(album.area.slotPicture(2)->picture().pixel(3, 3), qRgb(255, 0, 0));
  for (int slot : {0, 1, 3}) {
    ASSERT_EQ(album.area.slotPicture(slot)->picture().size(), first[size_t(slot)].size()) << slot;
    EXPECT_LE(largestChannelDifference(album.area.slotPicture(slot)->picture(), first[size_t(slot)]), 2) << slot;
  }

  QDir(test::cacheHome()).removeRecursively();
  test::AlbumHarness inProcess(dir.path(), std::make_unique<InProcessThumbnails>());
  inProcess.controller->showAllFiles();
  EXPECT_EQ(inProcess.visibleSlots(), 4);
  EXPECT_FALSE(QFileInfo::exists(test::cacheHome() + QStringLiteral("/thumbnails")));
}

}  // namespace
}  // namespace gw
