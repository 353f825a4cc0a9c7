/*
 * Converts icon size sets between list, text and bit mask, and produces the pictures for a set.
 * The three forms all hang on kIconSizes: its values decide what text is accepted, and its order
 * gives each size its bit. For pictures, iconSetPicturesOf calls iconPictureAt once per requested
 * side, and pngOfPicture turns a finished picture into a stream.
 */
#include "imaging/IconSizes.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace gw::imaging {

const QList<int>& defaultIconSizes() {
  static const QList<int> sizes{16, 24, 32, 48, 64, 128, 256};
  return sizes;
}

std::optional<QList<int>> parseIconSizes(const QString& text) {
  QList<int> sizes;
  // An empty text still splits into one empty part, which fails the number check, as does the gap
  // in "16,,32".
  for (const QString& part : text.split(QLatin1Char(','))) {
    bool ok = false;
    const int size = part.trimmed().toInt(&ok);
    if (!ok || std::find(kIconSizes.begin(), kIconSizes.end(), size) == kIconSizes.end()) return std::nullopt;
    if (!sizes.contains(size)) sizes.append(size);
  }
  if (sizes.isEmpty()) return std::nullopt;
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

QString iconSizesText(const QList<int>& sizes) {
  QStringList parts;
  for (int size : sizes) parts.append(QString::number(size));
  return parts.join(QLatin1Char(','));
}

// {16, 32} gives bits 0 and 3, so 9. Sizes outside kIconSizes have no bit and are dropped
// silently.
int iconSizeMask(const QList<int>& sizes) {
  int mask = 0;
  for (std::size_t i = 0; i < kIconSizes.size(); ++i)
    if (sizes.contains(kIconSizes[i])) mask |= 1 << i;
  return mask;
}

QList<int> iconSizesOfMask(int mask) {
  if (mask <= 0) return defaultIconSizes();
  QList<int> sizes;
  for (std::size_t i = 0; i < kIconSizes.size(); ++i)
    if (mask & (1 << i)) sizes.append(kIconSizes[i]);
  // A mask with bits only above the last size, such as 1024, selects nothing and also falls back
  // to the default set.
  return sizes.isEmpty() ? defaultIconSizes() : sizes;
}

QImage iconPictureAt(const QImage& source, int side) {
  QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
  square.fill(Qt::transparent);
  if (source.isNull() || side <= 0) return square.convertToFormat(QImage::Format_ARGB32);
  const double scale = double(side) / std::max(source.width(), source.height());
  // A 100 x 50 source at side 32 becomes 32 x 16, drawn 8 rows down. The lower bound of 1 keeps
  // very thin pictures visible: 1000 x 1 at side 16 would otherwise round to a height of 0.
  const int width = std::clamp(int(std::lround(source.width() * scale)), 1, side);
  const int height = std::clamp(int(std::lround(source.height() * scale)), 1, side);
  const QImage picture = source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                             .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QPainter painter(&square);
  // Copies the pixels with their alpha instead of blending them over the square.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage((side - width) / 2, (side - height) / 2, picture);
  painter.end();
  return square.convertToFormat(QImage::Format_ARGB32);
}

IconSetPictures iconSetPicturesOf(const QImage& source, const QList<int>& sizes) {
  // Premultiplied once: every size is resampled from this one copy.
  const QImage premultiplied = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  IconSetPictures pictures;
  for (int side : sizes) pictures.insert(side, iconPictureAt(premultiplied, side));
  return pictures;
}

Outcome<QByteArray> pngOfPicture(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(picture.convertToFormat(QImage::Format_ARGB32)))
    return Failure::of(err::ImagingFirst, writer.errorString());
  return bytes;
}

}  // namespace gw::imaging
