/*
 * Makes what the printing tests work on: a printer that writes a PDF, pictures, icon files and an
 * icon library. The library maker has makeIcon write an icon, reads its bytes back and deletes the
 * file, so no loose icon stays in the test's folder.
 */
#include "PrintFixtures.h"

#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QFile>

#include "IconLibrary.h"
#include "TestEnvironment.h"
#include "icons/IconFile.h"

namespace gw::test {

std::unique_ptr<QPrinter> pdfPrinter(const QString& path, int dotsPerInch) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(path);
  printer->setResolution(dotsPerInch);
  printer->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  return printer;
}

QString makeImage(const QString& path, const QColor& color, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  // Creates the parent folders first, because saving a QImage does not make them.
  QDir().mkpath(QFileInfo(path).absolutePath());
  image.save(path, "PNG");
  return path;
}

QString makeIcon(const QString& path, const QColor& color) {
  QImage picture(32, 32, QImage::Format_RGB32);
  picture.fill(color);
  QImage mask(32, 32, QImage::Format_RGB32);
  mask.fill(Qt::black);
  return writeFile(path, encodeIcon4WithMask(picture, mask));
}

QString makeLibrary(const QString& folder, const QString& name, int count) {
  const QString iconPath = makeIcon(QDir(folder).filePath(QStringLiteral("red.ico")), Qt::red);
  const QByteArray icon = readFile(iconPath);
  QFile::remove(iconPath);
  QList<ResourceIcon> groups;
  // Each group holds the same icon bytes under its own number, starting at 1: a count of 3 gives
  // groups 1, 2 and 3.
  for (int i = 0; i < count; ++i) groups.append({QString::number(i + 1), icon});
  return buildLibrary(folder, groups, Machine::X64, nullptr, name);
}

}  // namespace gw::test
