#pragma once
// The pictures of an icon set made from a scalable picture: each side
// rendered from the vector into its square (never resampled from another
// size), centred on transparency where the picture is not square.

#include <QImage>
#include <QList>
#include <QSize>
#include <functional>

#include "imaging/IconSizes.h"
#include "platform/Failure.h"

namespace gw::imaging {

// render: the picture rendered into a box (the component's load with a
// render size, in a helper process where the caller decodes there).
Outcome<IconSetPictures> renderedIconSet(const QList<int>& sizes,
                                         const std::function<Outcome<QImage>(QSize box)>& render);

}  // namespace gw::imaging
