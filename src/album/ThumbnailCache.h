#pragma once
// The thumbnail cache shared with the desktop (the freedesktop Thumbnail
// Managing Standard): $XDG_CACHE_HOME/thumbnails/normal (128 pixels) and
// large (256 pixels) hold PNG files named by the MD5 of the file's URI,
// whose Thumb::URI and Thumb::MTime texts say which file, as it was when,
// they show. Failures to make one are kept under fail/glyphwork-95/.
//
// Only the thumbnail helpers read it: a cache file may come from any
// program and is decoded like any other file, under the helpers' limits.

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

#include "platform/Failure.h"

namespace gw {

class ThumbnailCache {
 public:
  // The longer side of a "normal" thumbnail, the size this program writes.
  static constexpr int kNormalSize = 128;
  static constexpr int kLargeSize = 256;

  // The cache of $XDG_CACHE_HOME (~/.cache when unset), read when built.
  ThumbnailCache();
  explicit ThumbnailCache(QString thumbnailsFolder);

  const QString& folder() const { return folder_; }

  // "file:///a%20b/c.png" for "/a b/c.png".
  static QByteArray uriOf(const QString& path);
  // The cache file name: MD5 of the URI in hex, then ".png".
  static QString fileNameOf(const QString& path);

  // Whether a thumbnail of this file belongs in the cache: only a picture
  // larger than a normal thumbnail (for a smaller one the file itself is as
  // quick to decode), and never a file of the cache itself.
  bool worthCaching(const QString& path, QSize fullSize) const;

  // A normal or large thumbnail of the file as it is now (the URI matches
  // and the modification time is the file's), whoever made it; nullopt when
  // there is none, or it is stale or damaged.
  std::optional<QImage> find(const QString& path) const;
  // True when this program failed on the file as it is now.
  bool failedBefore(const QString& path) const;

  // Stores the normal thumbnail of the file (at most kNormalSize a side),
  // private to the user (0600) and written beside, then renamed.
  Status store(const QString& path, const QImage& normal, QSize fullSize) const;
  // Notes that this program cannot make a thumbnail of the file.
  Status storeFailure(const QString& path) const;

  // The picture fitted into a normal thumbnail (never enlarged).
  static QSize normalSize(QSize fullSize);

 private:
  std::optional<QImage> readValid(const QString& cacheFile, const QByteArray& uri, qint64 modified,
                                  int largestSide) const;
  Status write(const QString& subfolder, const QString& path, const QImage& picture, QSize fullSize) const;

  QString folder_;
};

}  // namespace gw
