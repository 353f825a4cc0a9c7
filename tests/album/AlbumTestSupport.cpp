/*
 * Writes the files the album tests run on and wires an album to a folder. Library building goes
 * through makeIcon, so its groups have the same format as the single icon files. The harness's
 * reading methods look at the widgets rather than the controller, so a test sees what the window
 * would show.
 */
#include "AlbumTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLabel>

#include "IconLibrary.h"
#include "TestEnvironment.h"
#include "album/InProcessThumbnails.h"
#include "album/PageLabel.h"
#include "album/SlotPicture.h"
#include "icons/IconFile.h"
#include "imaging/ImagingComponent.h"

namespace gw::test {

QString makeImage(const QString& path, int width, int height, const QColor& color) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  const QString extension = QFileInfo(path).suffix().toLower();
  // Qt reads GIF but does not write it, so this format goes through the imaging component.
  if (extension == QLatin1String("gif")) {
    saveImage(image, path, format::Gif, 8);
  } else {
    // Names without an extension Qt writes get PNG contents.
    const bool known = QImageWriter::supportedImageFormats().contains(extension.toLatin1());
    image.save(path, known ? nullptr : "PNG");
  }
  return path;
}

QString makeIcon(const QString& path, const QColor& color) {
  QImage picture(32, 32, QImage::Format_RGB32);
  picture.fill(color);
  QImage mask(32, 32, QImage::Format_RGB32);
  mask.fill(Qt::black);
  return writeFile(path, encodeIcon4WithMask(picture, mask));
}

QString makeJunk(const QString& path, int size) { return writeFile(path, QByteArray(size, 'x')); }

QString makeLibrary(const QString& folder, const QString& name, int count, int firstHue) {
  QList<ResourceIcon> groups;
  for (int i = 0; i < count; ++i) {
    // Hues step by 37 degrees and wrap at 360: with firstHue 0, group 10 gets 370 % 360 = 10. The
    // icon file is removed once read, so it does not become an entry of the folder.
    const QString iconPath = makeIcon(QDir(folder).filePath(QStringLiteral("g%1.ico").arg(i)),
                                      QColor::fromHsv((firstHue + i * 37) % 360, 255, 255));
    groups.append({QString::number(i + 1), readFile(iconPath)});
    QFile::remove(iconPath);
  }
  return buildLibrary(folder, groups, Machine::X64, nullptr, name);
}

// The area is attached last because it needs the finished controller. The controller, declared
// last, is destroyed first, while the area and context still exist.
AlbumHarness::AlbumHarness(const QString& folder, std::unique_ptr<ThumbnailSource> source) {
  values.appFolder = QDir(folder).absolutePath() + '/';
  values.albumFolder = values.appFolder;
  if (!source) source = std::make_unique<InProcessThumbnails>();
  controller = std::make_unique<AlbumController>(context, area, std::move(source));
  area.attach(*controller);
}

// Uses isHidden because isVisible would be false for every slot while the window itself is not
// shown.
int AlbumHarness::visibleSlots() const {
  int visible = 0;
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (!area.slotPicture(slot)->isHidden()) ++visible;
  return visible;
}

QString AlbumHarness::countLine() const { return area.countLine()->text(); }
QString AlbumHarness::folderLine() const { return area.folderLine()->text(); }
QString AlbumHarness::leftLabel() const { return area.pageLabel(PageSide::Left)->text(); }
QString AlbumHarness::rightLabel() const { return area.pageLabel(PageSide::Right)->text(); }

}  // namespace gw::test
