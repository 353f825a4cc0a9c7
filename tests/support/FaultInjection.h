#pragma once
// A decoder that aborts on one file: while an InjectedPngAbort lives, every
// process this test starts loads a library that makes libpng abort on a
// file whose name ends in the marker given (tools/PngAbortPreload.c).

#include <QByteArray>
#include <QString>

namespace gw::test {

inline const QString kPngAbortMarker = QStringLiteral("abort-in-libpng.png");
// An icon file of that kind: its PNG image is read by libpng.
inline const QString kIconAbortMarker = QStringLiteral("abort-in-libpng.ico");

class InjectedPngAbort {
 public:
  explicit InjectedPngAbort(const QString& marker = kPngAbortMarker);
  ~InjectedPngAbort();
  InjectedPngAbort(const InjectedPngAbort&) = delete;
  InjectedPngAbort& operator=(const InjectedPngAbort&) = delete;

 private:
  bool hadPreload_ = false;
  QByteArray previous_;
};

// A small PNG named kPngAbortMarker, written into folder.
QString writePngThatAborts(const QString& folder);

// Writes at path an icon file whose one image is a 256 x 256 PNG, as
// Vista-style icons hold it (green, a transparent top-left quarter).
bool writePngIcon(const QString& path);
// That icon named kIconAbortMarker, written into folder.
QString writeIconThatAborts(const QString& folder);

// A library of that kind: of its three icons the second is that PNG icon,
// the others plain red 32 x 32 ones (their images no PNG).
inline const QString kLibraryAbortMarker = QStringLiteral("abort-in-libpng.dll");
// That library named kLibraryAbortMarker, built into folder; empty when
// the resource tools are missing.
QString writeLibraryThatAborts(const QString& folder);

}  // namespace gw::test
