#pragma once
// What the program asks of Magick++, behind an interface: the library and
// its delegates live in the module glyphwork-magick.so, opened the first
// time a format needs them, so reading and writing the other formats never
// loads them. Programs that link the backend themselves (tests, benchmarks)
// hand it over with setMagickBackend.

#include <QByteArray>
#include <QImage>
#include <QString>

#include "imaging/HeaderReader.h"
#include "imaging/ImagingLimits.h"
#include "platform/Failure.h"

namespace gw::imaging {

// How a picture is prepared before the coder writes it.
struct MagickEncoding {
  int paletteColours = 0;  // > 0: stored as a palette of at most that many colours, undithered
  bool bilevel = false;    // stored as black and white
};

class MagickBackend {
 public:
  virtual ~MagickBackend() = default;

  // Initialises the library, sets the resource limits and the coder policy
  // and checks them (see MagickPolicy.h). Called once, before any other call.
  virtual Status initialise(const MagickLimits& limits) = 0;
  // True when the library would refuse the coder for reading and writing.
  virtual bool coderDenied(const QString& coder) = 0;
  virtual Outcome<HeaderFacts> ping(const QByteArray& data, const char* coder) = 0;
  // The first frame; the caller has checked the pixel limit on a ping.
  virtual Outcome<QImage> decode(const QByteArray& data, const char* coder) = 0;
  virtual Outcome<QByteArray> encode(const QImage& image, const char* coder, const MagickEncoding& how) = 0;
};

// The backend, initialised under kMagickLimits; null when the module cannot
// be loaded or its limits and policy are not in force (said once on
// standard error).
MagickBackend* magickBackend();
// Uses backend (which the caller keeps alive) instead of loading the
// module; before the first magickBackend() call.
void setMagickBackend(MagickBackend* backend);

// The module's entry point: returns the backend it holds.
inline constexpr char kMagickBackendSymbol[] = "glyphwork_magick_backend";
using MagickBackendEntry = MagickBackend* (*)();

}  // namespace gw::imaging
