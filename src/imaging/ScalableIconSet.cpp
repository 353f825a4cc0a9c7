/*
 * Checks the requested sizes, then has the caller's render function draw each one and collects the
 * results by side; a single failed rendering fails the whole set.
 */
#include "imaging/ScalableIconSet.h"

namespace gw::imaging {

Outcome<IconSetPictures> renderedIconSet(const QList<int>& sizes,
                                         const std::function<Outcome<QImage>(QSize box)>& render) {
  // Passing the sizes through their text form lets parseIconSizes decide what is valid; the loop
  // uses its list.
  const std::optional<QList<int>> valid = parseIconSizes(iconSizesText(sizes));
  if (sizes.isEmpty() || !valid)
    return Failure::of(err::InvalidPropertyValue,
                       QStringLiteral("Icon sizes are 16, 20, 24, 32, 40, 48, 64, 96, 128 or 256."));
  IconSetPictures pictures;
  for (int side : *valid) {
    const Outcome<QImage> rendered = render(QSize(side, side));
    if (!rendered) return rendered.failure();
    // Already at its size: placing it in the square resamples nothing.
    pictures.insert(side, iconPictureAt(*rendered, side));
  }
  return pictures;
}

}  // namespace gw::imaging
