#pragma once
// Decoding files from outside where a decoder that aborts must not take the
// program with it (the script options, the editor's opening, the
// conversion): the decode runs in a child process (platform/ContainedRun.h)
// with one file's memory budget and Magick++'s time limit, and the picture
// comes back through a pipe. A decoder that dies costs that file, with a
// clear error.

#include <QImage>
#include <QString>
#include <functional>

#include "imaging/ImagingComponent.h"
#include "platform/ContainedRun.h"

namespace gw::imaging {

// How a decoding child runs: one file's memory budget and room for the
// libraries it maps, Magick++'s time limit, Magick++ on one thread.
ContainmentOptions decodingContainment();

// Runs load on a component in the child and gives imaging the picture it
// loaded there (with its stored depth).
Status loadContained(ImagingComponent& imaging, const std::function<Status(ImagingComponent&)>& load);

// The component's own load (as stored, or converted to bits) in the child.
Status loadContained(ImagingComponent& imaging, const QString& path, int bits = 0);

// ImagingComponent::fileInfo in the child.
Outcome<ImageFileInfo> fileInfoContained(const QString& path);

}  // namespace gw::imaging
