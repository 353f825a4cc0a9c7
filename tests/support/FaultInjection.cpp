/*
 * Prepares decoder crashes for child processes: one part changes this process's environment, which
 * children inherit when they start, and the rest writes files whose names end in the markers. The
 * icon writer wraps a PNG by hand in an icon directory, and the library writer puts that icon
 * between two plain ones before handing all three to buildLibrary. The environment change lasts as
 * long as its object, so a child has to be started within that lifetime.
 */
#include "FaultInjection.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include "IconLibrary.h"

namespace gw::test {

// The old value is read in the initialisers, before the body overwrites it. The flag tells an
// unset variable from one set to an empty text, which qgetenv alone cannot.
InjectedPngAbort::InjectedPngAbort(const QString& marker)
    : hadPreload_(qEnvironmentVariableIsSet("LD_PRELOAD")), previous_(qgetenv("LD_PRELOAD")) {
  qputenv("PNG_ABORT_MARKER", marker.toLocal8Bit());
  // An earlier list is kept behind the new entry: "a.so" becomes the new library, a colon, then
  // "a.so".
  qputenv("LD_PRELOAD", hadPreload_ ? QByteArray(PNG_ABORT_PRELOAD) + ':' + previous_ : QByteArray(PNG_ABORT_PRELOAD));
}

InjectedPngAbort::~InjectedPngAbort() {
  if (hadPreload_)
    qputenv("LD_PRELOAD", previous_);
  else
    qunsetenv("LD_PRELOAD");
  qunsetenv("PNG_ABORT_MARKER");
}

QString writePngThatAborts(const QString& folder) {
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  const QString path = folder + QLatin1Char('/') + kPngAbortMarker;
  picture.save(path, "PNG");
  return path;
}

bool writePngIcon(const QString& path) {
  QImage picture(256, 256, QImage::Format_ARGB32);
  picture.fill(QColor(20, 160, 40));
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) picture.setPixel(x, y, qRgba(0, 0, 0, 0));
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) return false;
  // The directory: reserved, type 1 (icon), one entry; the entry's 0 x 0
  // means 256 x 256, then colours, reserved, planes, bits, size and offset.
  QByteArray icon(6 + 16, '\0');
  uchar* at = reinterpret_cast<uchar*>(icon.data());
  qToLittleEndian<quint16>(1, at + 2);
  qToLittleEndian<quint16>(1, at + 4);
  // The entry starts at byte 6, so its planes field is at 10. Its first two bytes stay zero, which
  // gives the 256 x 256.
  qToLittleEndian<quint16>(1, at + 6 + 4);
  qToLittleEndian<quint16>(32, at + 6 + 6);
  qToLittleEndian<quint32>(quint32(png.size()), at + 6 + 8);
  // The PNG follows the directory directly, at byte 6 + 16 = 22.
  qToLittleEndian<quint32>(6 + 16, at + 6 + 12);
  icon += png;
  QFile file(path);
  // A short write counts as failure too.
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(icon) == icon.size();
}

namespace {

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

QString writeLibraryThatAborts(const QString& folder) {
  const QString pngIcon = folder + QStringLiteral("/png-icon.ico");
  const QString redIcon = folder + QStringLiteral("/red-icon.ico");
  QImage red(32, 32, QImage::Format_ARGB32);
  red.fill(Qt::red);
  if (!writePngIcon(pngIcon) || !red.save(redIcon, "ICO")) return {};
  // Both icons are read into memory before their files are removed; buildLibrary writes its own
  // copies.
  const QByteArray redBytes = fileBytes(redIcon);
  const QList<ResourceIcon> groups = {
      {QStringLiteral("1"), redBytes}, {QStringLiteral("2"), fileBytes(pngIcon)}, {QStringLiteral("3"), redBytes}};
  QFile::remove(pngIcon);
  QFile::remove(redIcon);
  return buildLibrary(folder, groups, Machine::X64, nullptr, kLibraryAbortMarker);
}

QString writeIconThatAborts(const QString& folder) {
  const QString path = folder + QLatin1Char('/') + kIconAbortMarker;
  return writePngIcon(path) ? path : QString();
}

}  // namespace gw::test
