#pragma once
// The HEIF family's decoders (HEIC and other HEIF stills through libheif,
// AVIF through libavif) behind an interface: the libraries and the codecs
// behind them (libde265, x265, dav1d, libaom, rav1e, SVT-AV1, ...) live in
// the module glyphwork-heif.so, opened the first time such a file is read.
// Every other process start (the helpers, the script options) maps none of
// them, which saves each about 7 ms and 7 MB. Programs that link the
// backend themselves (tests, benchmarks) hand it over with
// setHeifFamilyBackend.

#include <QByteArray>
#include <QImage>

#include "imaging/HeaderReader.h"
#include "imaging/ImageKind.h"
#include "platform/Failure.h"

namespace gw::imaging {

class HeifFamilyBackend {
 public:
  virtual ~HeifFamilyBackend() = default;
  // kind: ImageKind::Heif or ImageKind::Avif.
  virtual Outcome<HeaderFacts> header(const QByteArray& data, ImageKind kind) = 0;
  virtual Outcome<QImage> decode(const QByteArray& data, ImageKind kind) = 0;
};

// The backend; null when the module cannot be loaded (said once on
// standard error).
HeifFamilyBackend* heifFamilyBackend();
// Uses backend (which the caller keeps alive) instead of loading the
// module; before the first heifFamilyBackend() call.
void setHeifFamilyBackend(HeifFamilyBackend* backend);

// The module's entry point: returns the backend it holds.
inline constexpr char kHeifFamilyBackendSymbol[] = "glyphwork_heif_backend";
using HeifFamilyBackendEntry = HeifFamilyBackend* (*)();

}  // namespace gw::imaging
