#pragma once
// The steps of a conversion that need no window: reading the source and
// writing an icon target. Shared by the "Convert image" command and the
// command-line conversion.

#include <QColor>
#include <QString>
#include <optional>

#include "platform/Failure.h"

namespace gw {

class ImagingComponent;

// Icons are read by the program's icon reader (the 32 x 32 image, as the
// album shows it), GIFs as pictures (the first frame); every other source,
// and one those readers refuse, through the imaging component.
Status loadConversionSource(ImagingComponent& imaging, const QString& source);

// An icon set (format::WindowsIconAllSizes, format::AppleIcon; the sizes
// in quality as its mask) of a scalable source: every size rendered from
// the vector, each in a helper process. nullopt when the source is no
// scalable picture or the code no icon set: the loaded picture is saved.
std::optional<Status> saveScalableIconSet(const QString& source, const QString& target, int formatCode, int quality);

// Refuses, before anything is decoded, a conversion whose decode and write
// together would not fit the memory budget (an icon target is written at
// 32 x 32, so only the decode counts). A source whose header cannot be read
// passes: loading it gives the error.
Status checkConversionBudget(const QString& source, int formatCode, int bits);

struct IconTargetOptions {
  int bits = 8;  // the depth of the intermediate bitmap
  bool preserveAspectRatio = false;
  int displayDepth = 24;          // the icon is written at the display's depth
  QColor background = Qt::white;  // where the picture does not cover the canvas
};

// Resamples the loaded image to the icon size, writes it through the work
// bitmap "glyphwrk.bmp" onto the 32 x 32 canvas and turns that into the
// icon. Stops at the first failing step, so an icon is never made from an
// older work bitmap. Releases the image in every case.
Status writeIconTarget(ImagingComponent& imaging, const QString& target, const IconTargetOptions& options);

// Whether two paths name the same file (the same absolute path, or both
// existing and resolving to one file).
bool isSameFile(const QString& a, const QString& b);

}  // namespace gw
