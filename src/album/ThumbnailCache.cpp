#include "album/ThumbnailCache.h"

#include <spng.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "album/FileUri.h"
#include "platform/SafeReplace.h"

namespace gw {
namespace {

constexpr char kUriKey[] = "Thumb::URI";
constexpr char kModifiedKey[] = "Thumb::MTime";
constexpr char kFailFolder[] = "fail/glyphwork-95";
// A cache file is refused above this side: normal and large thumbnails are
// at most 256 pixels, and a bigger one is no thumbnail.
constexpr int kLargestCachedSide = ThumbnailCache::kLargeSize;

QString defaultFolder() {
  QString cacheHome = qEnvironmentVariable("XDG_CACHE_HOME");
  if (cacheHome.isEmpty() || !QDir::isAbsolutePath(cacheHome)) cacheHome = QDir::homePath() + QStringLiteral("/.cache");
  return cacheHome + QStringLiteral("/thumbnails");
}

// The file's modification time in whole seconds; nullopt when it has none.
std::optional<qint64> modifiedSeconds(const QString& path) {
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return qint64(status.st_mtime);
}

// Makes the folder and any missing parents private to the user, as the
// standard asks of the cache's folders.
bool makePrivateFolder(const QString& folder) {
  if (QFileInfo(folder).isDir()) return true;
  const QString parent = QFileInfo(folder).absolutePath();
  if (parent != folder && !makePrivateFolder(parent)) return false;
  return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || QFileInfo(folder).isDir();
}

struct EncoderDeleter {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

// A PNG of the picture (8-bit RGB, or RGBA when it has an alpha channel)
// with the given text chunks.
std::optional<QByteArray> encodePng(const QImage& picture,
                                    const std::vector<std::pair<QByteArray, QByteArray>>& texts) {
  const bool alpha = picture.hasAlphaChannel();
  const QImage converted = picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  if (converted.isNull()) return std::nullopt;
  // The encoder takes rows without the padding a QImage may have.
  const qsizetype rowBytes = qsizetype(converted.width()) * (alpha ? 4 : 3);
  QByteArray pixels;
  pixels.reserve(rowBytes * converted.height());
  for (int y = 0; y < converted.height(); ++y)
    pixels.append(reinterpret_cast<const char*>(converted.constScanLine(y)), rowBytes);
  std::unique_ptr<spng_ctx, EncoderDeleter> context(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!context) return std::nullopt;
  spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = uint32_t(converted.width());
  header.height = uint32_t(converted.height());
  header.bit_depth = 8;
  header.color_type = alpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
  if (spng_set_ihdr(context.get(), &header) != 0) return std::nullopt;
  std::vector<spng_text> chunks(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    std::strncpy(chunks[i].keyword, texts[i].first.constData(), sizeof chunks[i].keyword - 1);
    chunks[i].type = SPNG_TEXT;
    chunks[i].length = size_t(texts[i].second.size());
    chunks[i].text = const_cast<char*>(texts[i].second.constData());
  }
  if (!chunks.empty() && spng_set_text(context.get(), chunks.data(), uint32_t(chunks.size())) != 0) return std::nullopt;
  if (spng_encode_image(context.get(), pixels.constData(), size_t(pixels.size()), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) !=
      0)
    return std::nullopt;
  int error = 0;
  size_t length = 0;
  void* buffer = spng_get_png_buffer(context.get(), &length, &error);
  if (!buffer || error != 0) return std::nullopt;
  QByteArray png(static_cast<const char*>(buffer), qsizetype(length));
  std::free(buffer);
  return png;
}

}  // namespace

ThumbnailCache::ThumbnailCache() : ThumbnailCache(defaultFolder()) {}

ThumbnailCache::ThumbnailCache(QString thumbnailsFolder) : folder_(std::move(thumbnailsFolder)) {}

QByteArray ThumbnailCache::uriOf(const QString& path) {
  return fileUriOf(QFile::encodeName(QFileInfo(path).absoluteFilePath()));
}

QString ThumbnailCache::fileNameOf(const QString& path) {
  return QString::fromLatin1(QCryptographicHash::hash(uriOf(path), QCryptographicHash::Md5).toHex()) +
         QStringLiteral(".png");
}

QSize ThumbnailCache::normalSize(QSize fullSize) {
  if (fullSize.width() <= kNormalSize && fullSize.height() <= kNormalSize) return fullSize;
  return fullSize.scaled(kNormalSize, kNormalSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

bool ThumbnailCache::worthCaching(const QString& path, QSize fullSize) const {
  if (fullSize.width() <= kNormalSize && fullSize.height() <= kNormalSize) return false;
  const QString absolute = QFileInfo(path).absoluteFilePath();
  return !absolute.startsWith(folder_ + QLatin1Char('/'));
}

namespace {

// The most a thumbnail of at most largestSide a side can take as a file:
// its pixels stored uncompressed at 16 bits a channel with their filter
// bytes, and room for its chunks and texts. A larger file is not one (it
// may be padded to cost its reader time) and is made anew.
qint64 largestThumbnailFile(int largestSide) { return qint64(largestSide) * (qint64(largestSide) * 8 + 1) + 64 * 1024; }

}  // namespace

std::optional<QImage> ThumbnailCache::readValid(const QString& cacheFile, const QByteArray& uri, qint64 modified,
                                                int largestSide) const {
  const QFileInfo file(cacheFile);
  if (!file.isFile() || file.size() > largestThumbnailFile(largestSide)) return std::nullopt;
  QImageReader reader(cacheFile, "png");
  reader.setAutoDetectImageFormat(false);  // a cache file is PNG or nothing
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > largestSide || size.height() > largestSide) return std::nullopt;
  QImage picture = reader.read();
  if (picture.isNull()) return std::nullopt;
  if (picture.text(QString::fromLatin1(kUriKey)).toUtf8() != uri) return std::nullopt;
  bool ok = false;
  // Some programs write the time with a fraction; the seconds are compared.
  const double stored = picture.text(QString::fromLatin1(kModifiedKey)).toDouble(&ok);
  if (!ok || qint64(stored) != modified) return std::nullopt;
  return picture;
}

std::optional<QImage> ThumbnailCache::find(const QString& path) const {
  const std::optional<qint64> modified = modifiedSeconds(path);
  if (!modified) return std::nullopt;
  const QByteArray uri = uriOf(path);
  const QString name = fileNameOf(path);
  if (auto normal = readValid(folder_ + QStringLiteral("/normal/") + name, uri, *modified, kLargestCachedSide))
    return normal;
  return readValid(folder_ + QStringLiteral("/large/") + name, uri, *modified, kLargestCachedSide);
}

bool ThumbnailCache::failedBefore(const QString& path) const {
  const std::optional<qint64> modified = modifiedSeconds(path);
  if (!modified) return false;
  const QString file = folder_ + QLatin1Char('/') + QLatin1String(kFailFolder) + QLatin1Char('/') + fileNameOf(path);
  return readValid(file, uriOf(path), *modified, kLargestCachedSide).has_value();
}

Status ThumbnailCache::store(const QString& path, const QImage& normal, QSize fullSize) const {
  if (normal.width() > kNormalSize || normal.height() > kNormalSize) return Failure::of(err::InvalidPropertyValue);
  return write(QStringLiteral("normal"), path, normal, fullSize);
}

Status ThumbnailCache::storeFailure(const QString& path) const {
  QImage empty(1, 1, QImage::Format_ARGB32);
  empty.fill(Qt::transparent);
  return write(QString::fromLatin1(kFailFolder), path, empty, {});
}

Status ThumbnailCache::write(const QString& subfolder, const QString& path, const QImage& picture,
                             QSize fullSize) const {
  const std::optional<qint64> modified = modifiedSeconds(path);
  if (!modified) return Failure::of(err::FileNotFound);
  std::vector<std::pair<QByteArray, QByteArray>> texts{
      {kUriKey, uriOf(path)},
      {kModifiedKey, QByteArray::number(*modified)},
      {"Thumb::Size", QByteArray::number(QFileInfo(path).size())},
      {"Software", "Glyphwork 95"},
  };
  if (fullSize.isValid()) {
    texts.emplace_back("Thumb::Image::Width", QByteArray::number(fullSize.width()));
    texts.emplace_back("Thumb::Image::Height", QByteArray::number(fullSize.height()));
  }
  const std::optional<QByteArray> png = encodePng(picture, texts);
  if (!png) return Failure::of(err::InvalidPicture);
  const QString folder = folder_ + QLatin1Char('/') + subfolder;
  if (!makePrivateFolder(folder)) return Failure::of(err::PathFileAccess);
  return writeBytesSafely(folder + QLatin1Char('/') + fileNameOf(path), *png, 0600);
}

}  // namespace gw
