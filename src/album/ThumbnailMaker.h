#pragma once
// Makes the thumbnail and information line of one entry, in the calling
// process: icon files as they are, GIF images fitted into 34 x 34, other
// images decoded (JPEG at a reduced scale) and fitted into 32 x 32 with
// smooth (area-averaging) downscaling, program icons as 32 x 32 pictures.
// A large picture is first reduced to a normal cache thumbnail (PNG rows
// averaged as they are decoded, JPEG at a reduced scale), and the slot's
// picture is fitted from that, so that a thumbnail taken from the cache
// looks the same as one decoded from the file. The helper processes run
// this with the desktop's thumbnail cache; the in-process source without.

#include <QSize>

#include "album/LastProgramIcons.h"
#include "album/ThumbnailJob.h"

namespace gw {

// The thumbnail size of a W x H image: the longer side 32, the other
// 32 x W / H or 32 / (W / H) in single precision, rounded.
QSize thumbnailSize32(int width, int height);
// LoadBMP's display area: the longer side 34, the other 34 x W / H or
// 34 x H / W, rounded.
QSize thumbnailSize34(int width, int height);
// The picture at size, averaged smoothly.
QImage smoothlyScaled(const QImage& image, const QSize& size);

// LoadBMP: the image of a file fitted into 34 x 34 pixels (thumbnail
// printing and the icon editor use it too).
Outcome<QImage> LoadBMP(const QString& path);

class ThumbnailCache;

class ThumbnailMaker {
 public:
  // With a cache, image files are looked up there first and large pictures
  // stored there once decoded.
  explicit ThumbnailMaker(const ThumbnailCache* cache = nullptr) : cache_(cache) {}

  ThumbnailResult make(const ThumbnailJob& job) const;
  // How many times the icons of a program were read from its file.
  int programReads() const { return lastProgram_.reads(); }

  // The decoded image of a file scaled to the size fit gives for its own
  // size, through Qt image I/O (scaled decoding where the reader offers it)
  // and the imaging component second. Also reports the full size.
  static Outcome<QImage> decodeFitted(const QString& path, QSize (*fit)(int, int), QSize* fullSize = nullptr);

 private:
  ThumbnailResult makeUnguarded(const ThumbnailJob& job) const;
  ThumbnailResult makeIcon(const QString& path, qint64 fileSize) const;
  ThumbnailResult makeImage(const QString& path, qint64 fileSize, bool gif) const;
  ThumbnailResult makeProgramIcon(const QString& path, int index) const;

  const ThumbnailCache* cache_;
  // The icons of the program the last jobs were about: the next icon of it
  // is made without reading the file again.
  mutable LastProgramIcons lastProgram_;
};

}  // namespace gw
