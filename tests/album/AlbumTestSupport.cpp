#include "AlbumTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QProcess>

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

QString makeLibrary(const QString& folder, const QString& name, int count) {
  QDir().mkpath(folder);
  QString script;
  for (int i = 0; i < count; ++i) {
    const QString ico = QStringLiteral("g%1.ico").arg(i);
    makeIcon(QDir(folder).filePath(ico), QColor::fromHsv((i * 37) % 360, 255, 255));
    script += QStringLiteral("%1 ICON \"%2\"\n").arg(i + 1).arg(ico);
  }
  writeFile(QDir(folder).filePath("icons.rc"), script.toUtf8());
  auto run = [&folder](const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  };
  if (!run("x86_64-w64-mingw32-windres", {"--preprocessor=cpp", "icons.rc", "-O", "coff", "-o", "icons.o"})) return {};
  if (!run("x86_64-w64-mingw32-ld", {"--dll", "-e", "0", "-o", name, "icons.o"})) return {};
  for (int i = 0; i < count; ++i) QFile::remove(QDir(folder).filePath(QStringLiteral("g%1.ico").arg(i)));
  QFile::remove(QDir(folder).filePath("icons.rc"));
  QFile::remove(QDir(folder).filePath("icons.o"));
  return QDir(folder).filePath(name);
}

AlbumHarness::AlbumHarness(const QString& folder, std::unique_ptr<ThumbnailSource> source) {
  values.appFolder = QDir(folder).absolutePath() + '/';
  values.albumFolder = values.appFolder;
  if (!source) source = std::make_unique<InProcessThumbnails>();
  controller = std::make_unique<AlbumController>(context, area, std::move(source));
  area.attach(*controller);
}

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
